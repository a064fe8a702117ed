/*
 * Looks up the profile's selected hero by a linear search over configuration ids and turns it into
 * a list position.
 */
#include "game/ui/menu/MenuHeroes.h"

#include "engine/core/Log.h"
#include "game/config/GameConfig.h"
#include "game/progress/PlayerData.h"

namespace MenuHeroes {

size_t SelectedIndex(const GameConfig& config, const PlayerData& player, bool logFallback) {
  const auto& heroes = config.Heroes();
  for (size_t i = 0; i < heroes.size(); ++i) {
    if (config.HeroIdAt(i) == player.SelectedHero) return i;
  }
  if (logFallback) {
    engine::Log::Info("menu: the selected hero " + std::to_string(player.SelectedHero) +
                      " is not in the configuration; showing the first hero");
  }
  // An empty hero list also ends here with 0, so callers must check that there are heroes before
  // indexing.
  return 0;
}

}  // namespace MenuHeroes
