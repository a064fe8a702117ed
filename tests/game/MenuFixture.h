#pragma once
// The real menu scene with the real services of a fresh install: a save
// folder of its own, the game's content, a recorder in place of the device's
// haptics. An overlay folder in front of the content lets a test change one
// file (a configuration with a third arena and a tiny level of its own).

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "game/GameRegistration.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "engine/platform/SaveStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/UISystem.h"
#include "game/foundation/DevelopmentBuild.h"
#include "game/progress/ISaveManager.h"
#include "game/progress/ProgressData.h"
#include "game/progress/SaveManager.h"
#include "game/progress/SaveStoreSerializer.h"
#include "game/services/AudioManager.h"
#include "game/services/VibrationManager.h"
#include "game/shell/CompositionRoot.h"
#include "game/ui/menu/UIHeroStore.h"
#include "game/ui/menu/UILevelSelection.h"
#include "game/ui/menu/UIMainMenu.h"
#include "game/ui/menu/UIMenuRoot.h"
#include "game/ui/menu/UIPerksUpgrade.h"
#include "game/ui/menu/UIResourcePanel.h"
#include "support/EngineFixture.h"

namespace test {

namespace fs = std::filesystem;

// Counts the vibrations that reach the device, by strength.
class VibrationRecorder : public VibrationManager::State {
 public:
  explicit VibrationRecorder(int* counts) : State(nullptr), _counts(counts) {}
  void Vibrate(int index) override { ++_counts[index]; }

 private:
  int* _counts;
};

class MenuFixture : public EngineFixture {
 protected:
  MenuFixture() {
    RegisterGameTypes();
    engine::Screen::SetSize(1280, 720);
    engine::Screen::ClearSafeArea();
    static std::atomic<int> counter{0};
    const std::string id = std::to_string(::getpid()) + "-" + std::to_string(counter++);
    saves = fs::temp_directory_path() / ("hf-menu-saves-" + id);
    overlay = fs::temp_directory_path() / ("hf-menu-overlay-" + id);
    fs::create_directories(saves);
    fs::create_directories(overlay);
    CompositionRoot::SetSaveFolder(saves.string());
    db.SetRoots({overlay.string(), ContentDir(), GeneratedContentDir()});
    engine.Scenes().SetBuilder(&db);
    engine.AddSystem(&render);
    engine.AddSystem(&ui);
    _wasDevelopment = DevelopmentBuild::IsOn();
  }
  ~MenuFixture() override {
    DevelopmentBuild::Set(_wasDevelopment);
    engine.RemoveSystem(&ui);
    engine.RemoveSystem(&render);
    std::error_code ec;
    fs::remove_all(saves, ec);
    fs::remove_all(overlay, ec);
  }

  // Writes a file into the overlay, in front of the game's content.
  void Overlay(const std::string& path, const std::string& text) {
    fs::create_directories((overlay / path).parent_path());
    std::ofstream(overlay / path) << text;
  }

  // Installs the services (reading the save folder) and the scene list.
  void Install(std::vector<engine::SceneEntry> extraScenes = {}) {
    std::vector<engine::SceneEntry> list;
    engine::LoadReport report;
    ASSERT_TRUE(db.LoadBuildList("scenes/scenes.json", list, report));
    list.insert(list.end(), extraScenes.begin(), extraScenes.end());
    engine.Scenes().SetBuildList(list);
    ASSERT_TRUE(CompositionRoot::InstallFromTemplate(db, "templates/ProjectContext.json"));
    progress = engine.GetInjector().TryResolve<ProgressData>();
    saveManager = engine.GetInjector().TryResolve<ISaveManager>();
    vibration = engine.GetInjector().TryResolve<VibrationManager>();
    audio = engine.GetInjector().TryResolve<AudioManager>();
    ASSERT_TRUE(progress && progress->CurrentPlayer && saveManager && vibration && audio);
    vibration->SetState(std::make_unique<VibrationRecorder>(vibrations));
  }

  // Loads the menu scene and runs its first frames (creation, set-up).
  void OpenMenu() {
    ASSERT_TRUE(engine.Scenes().LoadScene("Menu"));
    Step(3);
    root = engine.FindObjectOfType<UIMenuRoot>();
    ASSERT_NE(root, nullptr);
  }

  PlayerData& Player() { return *progress->CurrentPlayer; }
  // The record as it is on disk now, read as the next launch would read it.
  std::shared_ptr<PlayerData> OnDisk() {
    SaveManager reader;
    reader.Init(std::make_shared<SaveStoreSerializer>(std::make_shared<engine::SaveStore>(saves.string())));
    auto record = reader.Load();
    return record && !record->Players.empty() ? record->Players.front() : nullptr;
  }
  // Steps frames until the predicate holds; false after `limit` frames.
  template <class F>
  bool StepUntil(F done, int limit = 1200) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  // Exactly one of the four screens is shown.
  int ScreensShown() const {
    return int(root->MainMenu()->IsShown()) + int(root->LevelSelection()->IsShown()) +
           int(root->HeroStore()->IsShown()) + int(root->PerksUpgrade()->IsShown());
  }

  fs::path saves, overlay;
  engine::AssetDatabase db;
  engine::RenderSystem render{nullptr};  // advances the animators
  engine::UISystem ui;
  ProgressData* progress = nullptr;
  ISaveManager* saveManager = nullptr;
  VibrationManager* vibration = nullptr;
  AudioManager* audio = nullptr;
  UIMenuRoot* root = nullptr;
  int vibrations[3] = {0, 0, 0};

 private:
  bool _wasDevelopment = false;
};

}  // namespace test
