#pragma once
// How the menus find the selected hero: by its configuration id among the
// configuration's heroes. A saved selection that names no configured hero
// (a hero removed since the save) falls back to the first hero, as the run
// director does; the save itself is left as it is until the player acts.

#include <cstddef>

class GameConfig;
class PlayerData;

namespace MenuHeroes {

// The position in the hero list of the profile's selected hero; the first
// hero's (0) when it names none. With logFallback, a fallback is logged.
size_t SelectedIndex(const GameConfig& config, const PlayerData& player, bool logFallback);

}  // namespace MenuHeroes
