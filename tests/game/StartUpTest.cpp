// The whole game's start: the start scene's loading bar over the asynchronous
// load of the real menu scene, whose objects come from every module.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/GameRegistration.h"
#include "game/shell/CompositionRoot.h"
#include "game/shell/ShellFixture.h"

namespace {

class StartUpTest : public test::ShellFixture {
 protected:
  StartUpTest() { RegisterGameTypes(); }
};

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
