// Every run screen driven by the gamepad and the keyboard alone, through the
// interface's one navigation: the first press shows the focus frame on the
// screen's first control, the next confirms it; arrows move it; B and Escape
// take a screen's back button, never a control of a screen they just opened.
// Escape and a pad's Start open and close the pause screen, once a press;
// the HUD's pause button is never in the frame's way during play.

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/arena/GameManagerFixture.h"
#include "game/services/PlayerOptions.h"
#include "game/services/UIPlayerOptions.h"

namespace {

using engine::KeyCode;
using test::GameManagerFixture;

class PadNavigationTest : public GameManagerFixture {
 protected:
  void Press(KeyCode key) {
    engine::Input::Script().Tap(key);
    Frames(2);
  }
  engine::Selectable* Focused() { return ui.Navigation().Focused(); }
  std::string FocusedName() { return Focused() ? Focused()->GetGameObject()->GetName() : "(none)"; }
};

struct ConfirmCase {
  const char* name;
  KeyCode confirm;
};

class PadConfirmTest : public PadNavigationTest, public testing::WithParamInterface<ConfirmCase> {};

TEST_P(PadConfirmTest, EachRunScreenIsConfirmedWithTheFocusFrameShown) {
  const KeyCode confirm = GetParam().confirm;
  GameManagerFixture::Options o;
  o.offers = true;
  StartRun(o);
  ASSERT_FALSE(HasFatalFailure());
  player->DisableWeapons = true;

  // Level-up: the first press shows the frame on the leftmost offer; the
  // next one takes it.
  const size_t before = player->HeroPerks().size() + player->WeaponControllers().size();
  player->State().SetXp(player->XP() + 15);
  Frames(2);
  ASSERT_TRUE(uiRoot->UpgradeSelectionPanel()->IsShown());
  Press(confirm);
  EXPECT_TRUE(ui.Navigation().IsFrameVisible());
  EXPECT_TRUE(uiRoot->UpgradeSelectionPanel()->IsShown()) << "a press that only shows the frame chose " << FocusedName();
  ASSERT_NE(Focused(), nullptr);
  EXPECT_EQ(FocusedName(), "Offer");
  Press(confirm);
  // The screen closes when its hide animation has played.
  for (int i = 0; i < 600 && uiRoot->UpgradeSelectionPanel()->IsShown(); ++i) Frames(1);
  EXPECT_FALSE(uiRoot->UpgradeSelectionPanel()->IsShown());
  EXPECT_GE(player->HeroPerks().size() + player->WeaponControllers().size(), before);

  // Chest: the frame follows to its button once the roulette offers it.
  uiRoot->ShowChestMenu(player->GetCollectedPerks());
  for (int i = 0; i < 600 && uiRoot->ChestScreen()->IsShown(); ++i) Press(confirm);
  EXPECT_FALSE(uiRoot->ChestScreen()->IsShown()) << "the chest was never taken; focus on " << FocusedName();

  // Defeat: Restart comes first in reading order, ahead of the back button.
  int restarts = 0, menus = 0;
  uiRoot->OnRestart.Add([&] { ++restarts; });
  uiRoot->OnBackToMenu.Add([&] { ++menus; });
  uiRoot->ShowGameOverScreen(10, 110);
  Frames(2);
  EXPECT_EQ(FocusedName(), "Restart");
  Press(confirm);
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(menus, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, PadConfirmTest,
                         testing::Values(ConfirmCase{"GamepadA", KeyCode::GamepadSouth},
                                         ConfirmCase{"Enter", KeyCode::Return}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PadNavigationTest, ArrowsAndTheDpadMoveAlongTheOffersAndBackLeavesByTheBackButton) {
  GameManagerFixture::Options o;
  o.offers = false;  // gold or health: two controls side by side
  StartRun(o);
  ASSERT_FALSE(HasFatalFailure());
  player->DisableWeapons = true;
  player->State().SetXp(player->XP() + 15);
  Frames(2);
  ASSERT_TRUE(uiRoot->MaxLevelUpgradeSelectionPanel()->IsShown());
  Press(KeyCode::RightArrow);
  EXPECT_EQ(FocusedName(), "Gold") << "the first press only shows the frame";
  Press(KeyCode::DPadRight);
  EXPECT_EQ(FocusedName(), "Health");
  Press(KeyCode::RightArrow);
  EXPECT_EQ(FocusedName(), "Health") << "nothing further right";
  Press(KeyCode::LeftArrow);
  Press(KeyCode::RightArrow);
  const float hp = player->HP();
  Press(KeyCode::GamepadSouth);
  for (int i = 0; i < 600 && uiRoot->MaxLevelUpgradeSelectionPanel()->IsShown(); ++i) Frames(1);
  EXPECT_FALSE(uiRoot->MaxLevelUpgradeSelectionPanel()->IsShown());
  EXPECT_EQ(player->SoftCurrency(), 0) << "health was chosen, not gold";
  EXPECT_GE(player->HP(), hp);

  // The victory screen has only its back button: B takes it, as Escape would.
  int menus = 0;
  uiRoot->OnBackToMenu.Add([&] { ++menus; });
  uiRoot->ShowVictoryScreen({}, {}, nullptr, 20);
  Frames(2);
  Press(KeyCode::GamepadEast);
  EXPECT_EQ(menus, 1);
}

TEST_F(PadNavigationTest, TheMouseHidesTheFrameAndBackNeverClosesAScreenTheSameKeyOpened) {
  StartRun();
  ASSERT_FALSE(HasFatalFailure());
  player->DisableWeapons = true;
  // A screen that Escape itself opens (as a pause screen does) stays open.
  int menus = 0;
  uiRoot->OnBackToMenu.Add([&] { ++menus; });
  engine::Input::Script().Tap(KeyCode::Escape);
  engine::Input::BeginFrame();
  ASSERT_TRUE(engine::Input::GetKeyDown(KeyCode::Escape));
  uiRoot->ShowGameOverScreen(0, 0);
  Step();
  Frames(2);
  EXPECT_TRUE(uiRoot->GameOverScreen()->IsShown());
  EXPECT_EQ(menus, 0);
  Press(KeyCode::Escape);
  EXPECT_EQ(menus, 1);

  Press(KeyCode::DownArrow);
  EXPECT_TRUE(ui.Navigation().IsFrameVisible());
  engine::Input::FeedMouseMove({10, 10});
  Step();
  engine::Input::FeedMouseMove({40, 30});
  Step();
  EXPECT_FALSE(ui.Navigation().IsFrameVisible());
}

struct ToggleCase {
  const char* name;
  KeyCode key;
};

class PauseToggleTest : public PadNavigationTest, public testing::WithParamInterface<ToggleCase> {};

TEST_P(PauseToggleTest, OnePressOpensOrClosesThePauseScreenAndTheFrameWalksItsButtons) {
  const KeyCode key = GetParam().key;
  StartRun();
  ASSERT_FALSE(HasFatalFailure());
  player->DisableWeapons = true;
  UIPauseMenu* pause = uiRoot->PauseScreen();
  int shows = 0, hides = 0;
  pause->OnShow.Add([&] { ++shows; });
  pause->OnHide.Add([&] { ++hides; });

  for (int round = 1; round <= 2; ++round) {
    Press(key);
    Frames(3);
    EXPECT_TRUE(pause->IsShown()) << "round " << round;
    EXPECT_EQ(shows, round);
    EXPECT_EQ(hides, round - 1) << "the press that opened it closed it too";
    Press(key);
    Frames(3);
    EXPECT_FALSE(pause->IsShown()) << "round " << round;
    EXPECT_EQ(shows, round) << "the press that closed it opened it again";
    EXPECT_EQ(hides, round);
  }

  // The frame goes down the screen to the leaving buttons, and the
  // leftmost of them resumes.
  Press(key);
  ASSERT_TRUE(pause->IsShown());
  for (int i = 0; i < 12 && FocusedName() != "Resume"; ++i) Press(i < 9 ? KeyCode::DownArrow : KeyCode::LeftArrow);
  ASSERT_EQ(FocusedName(), "Resume");
  Press(KeyCode::Return);
  EXPECT_FALSE(pause->IsShown());
  // B takes its close button.
  Press(key);
  ASSERT_TRUE(pause->IsShown());
  Press(KeyCode::GamepadEast);
  EXPECT_FALSE(pause->IsShown());
  EXPECT_EQ(shows, 4);
  EXPECT_EQ(hides, 4);
}

INSTANTIATE_TEST_SUITE_P(Keys, PauseToggleTest,
                         testing::Values(ToggleCase{"Escape", KeyCode::Escape},
                                         ToggleCase{"GamepadStart", KeyCode::GamepadStart}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PadNavigationTest, TheArrowsNeverPutTheFrameOnTheHudsPauseButton) {
  StartRun();
  ASSERT_FALSE(HasFatalFailure());
  player->DisableWeapons = true;
  for (KeyCode key : {KeyCode::RightArrow, KeyCode::UpArrow, KeyCode::DPadRight, KeyCode::LeftArrow, KeyCode::Return,
                      KeyCode::GamepadSouth}) {
    Press(key);
    EXPECT_NE(Focused(), uiRoot->PauseButton()) << "after " << static_cast<int>(key);
    EXPECT_FALSE(uiRoot->PauseScreen()->IsShown()) << "a confirm pressed the pause button";
  }
}

TEST_F(PadNavigationTest, ThePauseScreensOptionSwitchesFlipTheSavedOptions) {
  // The unsaved defaults serve; each switch is flipped and flipped back.
  PlayerOptions* options = &PlayerOptions::Current();
  StartRun();
  ASSERT_FALSE(HasFatalFailure());
  player->DisableWeapons = true;
  ASSERT_TRUE(uiRoot->ShowPauseScreen());
  Frames(2);
  auto* panel = uiRoot->PauseScreen()->GetGameObject()->GetComponentInChildren<UIPlayerOptions>();
  ASSERT_NE(panel, nullptr);
  struct Switch {
    engine::Button* button;
    bool (PlayerOptions::*get)() const;
  };
  const Switch switches[] = {{panel->DamageNumbersButton(), &PlayerOptions::DamageNumbers},
                             {panel->ScreenShakeButton(), &PlayerOptions::ScreenShake},
                             {panel->ReducedFlashesButton(), &PlayerOptions::ReducedFlashes}};
  for (const Switch& s : switches) {
    ASSERT_NE(s.button, nullptr);
    auto* image = s.button->GetGameObject()->GetComponent<engine::Image>();
    const bool before = (options->*s.get)();
    // The frame reaches the switch, and a confirm flips it.
    ui.Navigation().Focus(s.button);
    Press(KeyCode::Return);
    EXPECT_NE((options->*s.get)(), before) << s.button->GetGameObject()->GetName();
    const std::string flipped = image->GetSprite();
    s.button->Click();
    EXPECT_EQ((options->*s.get)(), before);
    EXPECT_NE(image->GetSprite(), flipped) << "the switch's picture follows its option";
  }
  EXPECT_TRUE(uiRoot->PauseScreen()->IsShown());
}

}  // namespace
