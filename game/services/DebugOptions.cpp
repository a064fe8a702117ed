/*
 * Offers two debug actions that change the current player's progress. Each first asks
 * CurrentPlayer, which logs and returns null when the Debugger, its progress record or the player
 * is absent, so the action stops before it changes anything.
 */
#include "game/services/DebugOptions.h"

#include "engine/core/Log.h"
#include "engine/platform/DebugOptions.h"
#include "game/progress/ISaveManager.h"
#include "game/progress/PlayerData.h"
#include "game/progress/ProgressData.h"
#include "game/services/Debugger.h"

namespace {
PlayerData* CurrentPlayer(const char* what) {
  Debugger* debugger = Debugger::Instance();
  if (!debugger || !debugger->Progress() || !debugger->Progress()->CurrentPlayer) {
    engine::Log::Error(std::string("debug options: ") + what + " needs a Debugger with the progress; none is loaded");
    return nullptr;
  }
  return debugger->Progress()->CurrentPlayer.get();
}
}  // namespace

void DebugOptions::Register() {
  s_current = std::make_unique<DebugOptions>();
  // The callbacks below keep this raw pointer, so the object in s_current has to stay in place for
  // as long as the panel can call them.
  DebugOptions* options = s_current.get();
  engine::DebugOptionsRegistry::AddContainer(
      {"DebugOptions",
       {{kCategory, "AddCurrency", [options] { options->AddCurrency(); }},
        {kCategory, "UpgradeArenaLevel", [options] { options->UpgradeArenaLevel(); }}}});
}

void DebugOptions::AddCurrency() {
  PlayerData* player = CurrentPlayer("AddCurrency");
  if (!player) return;
  player->SoftCurrency += 100;
  // Instance needs no check here, since CurrentPlayer has just found it.
  if (IResourcePanel* panel = Debugger::Instance()->ResourcePanel()) panel->UpdateCurrency();
}

void DebugOptions::UpgradeArenaLevel() {
  PlayerData* player = CurrentPlayer("UpgradeArenaLevel");
  if (!player) return;
  // Set, not raised: a player at 3 goes back to 1.
  player->LevelProgress = 1;
  if (ISaveManager* save = Debugger::Instance()->SaveManager()) {
    save->Save();
  } else {
    engine::Log::Error("debug options: the Debugger has no save manager; the arena progress is not saved");
  }
}
