// The progress record: any JSON stored under "Progress", read into the
// game's progress as start-up does (the store's typed load, then Init against
// the game's configuration), then used and saved the way a run uses it.

#include <cstdint>
#include <string>

#include "app/TypesSetup.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Saturating.h"
#include "engine/platform/SaveStore.h"
#include "game/progress/ProgressData.h"

namespace {

struct World {
  World() {
    engine::Log::SetQuiet(true);
    RegisterAllTypes();
    assets.SetRoots({HF_FUZZ_CONTENT_DIR});
    config = assets.Load<GameConfig>("config/GameConfig.json");
  }
  engine::Engine engine;
  engine::AssetDatabase assets;
  std::shared_ptr<GameConfig> config;
  engine::SaveStore store{""};  // records in memory only
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  engine::Json record = engine::Json::parse(data, data + size, nullptr, false);
  if (record.is_discarded()) return 0;
  if (!world.store.SaveRecord("Progress", record)) return 0;
  ProgressData progress;
  if (world.store.Load("Progress", progress) != engine::SaveLoadStatus::Loaded) return 0;
  progress.Init(world.config);
  PlayerData& player = *progress.CurrentPlayer;
  progress.GetArenaPlayingLoop();
  progress.GetCurrentArena();
  player.SoftCurrency = engine::SaturatingAdd(player.SoftCurrency, player.SoftCurrency);
  player.RaiseArenaPlayingLoop(world.config->Arenas());
  player.LevelProgress = engine::SaturatingAdd(player.LevelProgress, 1);
  world.store.Save("Progress", progress);
  return 0;
}
