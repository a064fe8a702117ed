// Start-up: the installer's bindings and the small task helpers.

#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/progress/ISaveManager.h"
#include "game/progress/ProgressData.h"
#include "game/services/AudioManager.h"
#include "game/services/VibrationManager.h"
#include "game/shell/CompositionRoot.h"
#include "game/shell/MiniTask.h"
#include "game/shell/SceneLoader.h"

namespace {

class ShellTest : public test::ShellFixture {};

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

TEST_F(ShellTest, InstallationBindsEachServiceOnceWithAnInitialisedProgress) {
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

TEST_F(ShellTest, MiniTaskRunsOnGameTimeAndSwallowsFailures) {
  int calls = 0, frames = -1;
  MiniTask::Run(0.5f, [&](int f) {
    ++calls;
    frames = f;
  });
  StepSeconds(0.45f);
  EXPECT_EQ(calls, 0);
  StepSeconds(0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_GE(frames, 30);
  StepSeconds(1);
  EXPECT_EQ(calls, 1);

  MiniTask::Run(0, [&](int f) { frames = f; });
  EXPECT_EQ(frames, 0) << "at once, inside Run";

  engine::LogCapture log;
  MiniTask::Run(0.01f, [](int) { throw std::runtime_error("bad callback"); });
  StepSeconds(0.05f);
  EXPECT_TRUE(log.Contains("bad callback"));

  bool after = false;
  MiniTask::RunAsyncTask([]() -> engine::Routine { co_await engine::NextFrame{}; throw std::runtime_error("task"); },
                         [&] { after = true; });
  Step(3);
  EXPECT_FALSE(after) << "a failing task ends without the callback";
  MiniTask::RunAsyncTask([]() -> engine::Routine { co_await engine::NextFrame{}; }, [&] { after = true; });
  Step(3);
  EXPECT_TRUE(after);
}

}  // namespace
