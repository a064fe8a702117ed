#pragma once
// The game's start-up as the executable makes it: the authored and the
// generated content, the scene list of the game, and saves in a throw-away
// folder. Only the types of the shell and the modules below it are
// registered; a test that loads a scene of the modules above registers those.

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderRegistration.h"
#include "engine/ui/UIRegistration.h"
#include "game/config/ConfigRegistration.h"
#include "game/foundation/FoundationRegistration.h"
#include "game/services/ServicesRegistration.h"
#include "game/shell/CompositionRoot.h"
#include "game/shell/ShellRegistration.h"
#include "support/EngineFixture.h"

namespace test {

class ShellFixture : public EngineFixture {
 protected:
  ShellFixture() {
    engine::RegisterCoreTypes();
    engine::RegisterRenderTypes();
    engine::RegisterUITypes();
    engine::RegisterAudioTypes();
    RegisterFoundationTypes();
    RegisterConfigTypes();
    RegisterServicesTypes();
    RegisterShellTypes();
    saves = std::filesystem::temp_directory_path() / ("hordefall-shell-" + std::to_string(::getpid()));
    std::filesystem::remove_all(saves);
    std::filesystem::create_directories(saves);
    CompositionRoot::SetSaveFolder(saves.string());
    db.SetRoots({ContentDir(), GeneratedContentDir()});
    engine.Scenes().SetBuilder(&db);
    std::vector<engine::SceneEntry> list;
    engine::LoadReport report;
    db.LoadBuildList("scenes/scenes.json", list, report);
    engine.Scenes().SetBuildList(list);
  }
  ~ShellFixture() override { std::filesystem::remove_all(saves); }

  std::filesystem::path saves;
  engine::AssetDatabase db;
};

}  // namespace test
