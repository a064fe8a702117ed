// Panels and screens: show and hide always raise their events, delayed calls
// wait in game time and are dropped when the panel is deactivated, and the
// back button reaches the screen's owner.

#include <gtest/gtest.h>

#include "UITestFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/foundation/UIBase.h"
#include "game/foundation/UIScreen.h"

namespace {

// A panel whose own Show counts, to see that delayed calls go through the
// virtual slot.
class CountingPanel : public UIBase {
 public:
  void Show() override {
    ++ownShows;
    UIBase::Show();
  }
  int ownShows = 0;
};

// A screen that replaces the creation step; keeps the wiring when asked to.
class DerivedScreen : public UIScreen {
 public:
  void Awake() override {
    if (keepBase) UIScreen::Awake();
  }
  static inline bool keepBase = true;
};

class UIScreenTest : public test::UITestFixture {
 protected:
  template <class T>
  T* MakeUI(const std::string& name) {
    T* panel = MakePanel(name)->AddComponent<T>();
    panel->OnShow.Add([this] { ++shows; });
    panel->OnHide.Add([this] { ++hides; });
    return panel;
  }
  engine::Button* MakeButton(const std::string& name) {
    engine::GameObject* go = MakePanel(name);
    go->AddComponent<engine::Image>();
    return go->AddComponent<engine::Button>();
  }
  int shows = 0, hides = 0;
};

TEST_F(UIScreenTest, ShowAndHideRaiseTheirEventsEveryTime) {
  auto* panel = MakeUI<UIBase>("Panel");
  panel->Show();
  panel->Show();
  EXPECT_EQ(shows, 2);
  EXPECT_TRUE(panel->IsShown());
  panel->Hide();
  panel->Hide();
  EXPECT_EQ(hides, 2);
  EXPECT_FALSE(panel->IsShown());
  // Shown means its own flag, whatever its parents do.
  panel->Show();
  canvas->GetGameObject()->SetActive(false);
  EXPECT_TRUE(panel->IsShown());
}

TEST_F(UIScreenTest, HideAfterWaitsInGameTimeAndAnEarlierHideCancelsIt) {
  auto* panel = MakeUI<UIBase>("Panel");
  panel->HideAfter(1.5f);
  StepSeconds(1.4f);
  EXPECT_TRUE(panel->IsShown());
  // Frozen game time holds the wait.
  engine::Time::SetTimeScale(0);
  Step(120);
  EXPECT_TRUE(panel->IsShown());
  engine::Time::SetTimeScale(1);
  StepSeconds(0.2f);
  EXPECT_FALSE(panel->IsShown());
  EXPECT_EQ(hides, 1);

  // Hidden at once, then shown again: the pending delayed hide is gone.
  panel->Show();
  panel->HideAfter(1.5f);
  StepSeconds(0.5f);
  panel->Hide();
  panel->Show();
  StepSeconds(2.0f);
  EXPECT_TRUE(panel->IsShown());
  EXPECT_EQ(hides, 2);
}

TEST_F(UIScreenTest, ShowAfterCallsTheDerivedShow) {
  auto* host = MakeUI<CountingPanel>("Panel");
  host->ShowAfter(0.5f);
  StepSeconds(0.6f);
  EXPECT_EQ(host->ownShows, 1);
  EXPECT_EQ(shows, 1);
}

TEST_F(UIScreenTest, TheBackButtonReachesTheOwnerOnlyWhenWired) {
  struct Case {
    const char* name;
    bool withButton;
    bool keepBase;
    int expected;
  };
  const Case cases[] = {
      {"wired", true, true, 1},
      {"no back button", false, true, 0},
      {"creation step replaced", true, false, 0},
  };
  for (const Case& c : cases) {
    engine::Button* button = c.withButton ? MakeButton("Back") : nullptr;
    // Inactive until its back button is set, as a template would have it.
    engine::GameObject* go = MakePanel("Screen");
    go->SetActive(false);
    DerivedScreen::keepBase = c.keepBase;
    auto* screen = go->AddComponent<DerivedScreen>();
    screen->SetBackButton(button);
    go->SetActive(true);
    int backs = 0;
    UIScreen* reported = nullptr;
    screen->OnBackButton.Add([&](UIScreen* s) {
      ++backs;
      reported = s;
    });
    // A button over the whole screen, drawn above the screen's panel.
    if (button) button->GetTransform()->SetAsLastSibling();
    pointer.Tap(0, {540, 1170});
    Step(2);
    EXPECT_EQ(backs, c.expected) << c.name;
    if (c.expected) {
      EXPECT_EQ(reported, screen) << c.name;
    }
    engine.Destroy(go);
    if (button) engine.Destroy(button->GetGameObject());
    Step();
  }
}

}  // namespace
