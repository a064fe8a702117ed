// The whole game's start, from the real content: the installer's bindings
// (the game's configuration names templates of every module), and the start
// scene's loading bar over the asynchronous load of the real menu scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <type_traits>
#include <unistd.h>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "game/GameRegistration.h"
#include "game/progress/ISaveManager.h"
#include "game/progress/ProgressData.h"
#include "game/services/AudioManager.h"
#include "game/services/VibrationManager.h"
#include "game/shell/CompositionRoot.h"
#include "game/shell/SceneLoader.h"
#include "support/EngineFixture.h"

namespace {

// The start-up as the executable makes it: the authored and the generated
// content, the scene list of the game, and saves in a throw-away folder.
class StartUpTest : public test::EngineFixture {
 protected:
  StartUpTest() {
    // The game's configuration and the menu scene name the types of every module.
    RegisterGameTypes();
    saves = std::filesystem::temp_directory_path() / ("hordefall-start-" + std::to_string(::getpid()));
    std::filesystem::remove_all(saves);
    std::filesystem::create_directories(saves);
    CompositionRoot::SetSaveFolder(saves.string());
    db.SetRoots({test::ContentDir(), test::GeneratedContentDir()});
    engine.Scenes().SetBuilder(&db);
    std::vector<engine::SceneEntry> list;
    engine::LoadReport report;
    db.LoadBuildList("scenes/scenes.json", list, report);
    engine.Scenes().SetBuildList(list);
  }
  ~StartUpTest() override { std::filesystem::remove_all(saves); }

  std::filesystem::path saves;
  engine::AssetDatabase db;
};

// Records what the first component of a scene receives.
class FirstReceiver : public engine::Component {
 public:
  void Inject(engine::Injector& injector) override {
    progress = injector.TryResolve<ProgressData>();
    initialised = progress && progress->CurrentPlayer && progress->GetGameConfig();
  }
  ProgressData* progress = nullptr;
  bool initialised = false;
};

TEST_F(StartUpTest, InstallationBindsEachServiceOnceWithAnInitialisedProgress) {
  ASSERT_TRUE(CompositionRoot::InstallFromTemplate(db, "templates/ProjectContext.json"));
  engine::Injector& injector = engine.GetInjector();
  auto* audio = injector.TryResolve<AudioManager>();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(injector.TryResolve<AudioManager>(), audio) << "one instance, made at installation";
  ASSERT_NE(injector.TryResolve<VibrationManager>(), nullptr);
  ASSERT_NE(injector.TryResolve<SceneLoader>(), nullptr);
  EXPECT_NE(injector.TryResolve<ISaveManager>(), nullptr);
  EXPECT_TRUE(audio->GetGameObject()->GetScene() == engine.Scenes().PersistentScene());

  engine::TypeRegistry::Instance().RegisterComponent<FirstReceiver>("FirstReceiver");
  auto* tpl = engine::GameObject::CreateTemplateObject("R");
  tpl->AddComponent(std::make_unique<FirstReceiver>());
  auto* first = engine::Instantiate(tpl)->GetComponent<FirstReceiver>();
  EXPECT_TRUE(first->initialised) << "the progress is brought in line before anyone sees it";
  EXPECT_EQ(first->progress->CurrentPlayer->SoftCurrency, 100) << "a new profile";

  // The loader's scene references cannot be changed through its view.
  auto view = injector.TryResolve<SceneLoader>()->LevelsScenes();
  static_assert(std::is_const_v<std::remove_reference_t<decltype(view[0])>>);
}

TEST_F(StartUpTest, TheLoadingBarFollowsTheMenuLoadOncePerFrame) {
  ASSERT_TRUE(CompositionRoot::InstallFromTemplate(db, "templates/ProjectContext.json"));
  engine::LogCapture log;
  ASSERT_TRUE(engine.Scenes().LoadScene("Start"));
  Step();
  auto* bar = engine::GameObject::Find("Canvas")->GetTransform()->Find("LoadingBar")->GetGameObject()->GetComponent<engine::Image>();
  ASSERT_NE(bar, nullptr);
  std::vector<float> fills;
  for (int i = 0; i < 30 && !engine::GameObject::Find("Panel"); ++i) {
    Step();
    if (engine::GameObject::Find("LoadingBar")) fills.push_back(bar->GetFillAmount());
  }
  ASSERT_NE(engine.Scenes().GetSceneByName("Menu"), nullptr) << "the menu replaced the start scene";
  EXPECT_EQ(engine.Scenes().GetSceneByName("Start"), nullptr);
  EXPECT_GE(fills.size(), 2u);
  EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
  EXPECT_LT(fills.back(), 1.0f) << "never set full by the start scene";
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
