// The menus driven with the gamepad alone and with the keyboard alone, as a
// player without a pointer meets them: the arrows or the d-pad walk the
// focus frame to a control, A or Enter presses it, B or Escape leaves by the
// back button of whatever is on top (a sub-screen, the hero's panel, the
// settings window).

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "game/config/HeroConfig.h"
#include "game/ui/menu/Hero.h"
#include "game/ui/menu/HeroPanel.h"
#include "game/ui/menu/MainMenuSettings.h"
#include "game/ui/menu/Perk.h"
#include "tests/game/MenuFixture.h"

namespace {

using engine::KeyCode;
using test::MenuFixture;

struct Keys {
  const char* name;
  KeyCode confirm, back, up, down, left, right;
};

class MenuPadTest : public MenuFixture, public testing::WithParamInterface<Keys> {
 protected:
  // Two frames, each beginning the input frame as the platform does.
  void Press(KeyCode key) {
    engine::Input::Script().Tap(key);
    for (int i = 0; i < 2; ++i) {
      engine::Input::BeginFrame();
      Step();
    }
  }
  engine::Selectable* Focused() { return ui.Navigation().Focused(); }
  std::string FocusedName() { return Focused() ? Focused()->GetGameObject()->GetName() : "(none)"; }
  static engine::Vector2 CenterOf(const engine::Selectable* s) {
    const auto* rect = s->GetGameObject()->GetComponent<engine::RectTransform>();
    const engine::Rect r = rect->GetWorldRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  // Walks the frame onto the control one arrow at a time, always toward it;
  // false when the arrows cannot take it there.
  bool Reach(const engine::Selectable* target) {
    const Keys& k = GetParam();
    if (!ui.Navigation().IsFrameVisible()) Press(k.down);  // the first press only shows the frame
    for (int i = 0; i < 24 && Focused() != target; ++i) {
      if (!Focused()) return false;
      const engine::Vector2 d = CenterOf(target) - CenterOf(Focused());  // screen pixels, y up
      Press(std::fabs(d.x) > std::fabs(d.y) ? (d.x > 0 ? k.right : k.left) : (d.y > 0 ? k.up : k.down));
    }
    return Focused() == target;
  }
  // Reaches the control and presses it with the confirm key.
  void Confirm(const engine::Selectable* target) {
    ASSERT_TRUE(Reach(target)) << "the frame stays on " << FocusedName();
    Press(GetParam().confirm);
  }
};

TEST_P(MenuPadTest, StartBothStoresTheHeroPanelAndTheSettingsAreDrivenWithoutAPointer) {
  const Keys& k = GetParam();
  Install();
  DevelopmentBuild::Set(true);
  OpenMenu();
  UIMainMenu* menu = root->MainMenu();

  // START opens the level selection; back returns to the menu.
  ASSERT_NO_FATAL_FAILURE(Confirm(menu->StartButton()));
  ASSERT_TRUE(StepUntil([&] { return root->LevelSelection()->IsShown(); }));
  ASSERT_FALSE(root->LevelSelection()->Buttons().empty());
  EXPECT_TRUE(Reach(root->LevelSelection()->Buttons().back()->GetButton())) << "every arena button is reachable";
  Press(k.back);
  EXPECT_TRUE(menu->IsShown());
  EXPECT_FALSE(root->LevelSelection()->IsShown());

  // The hero store: a card opens its panel, the panel's buy button buys and
  // selects the hero; back closes the panel first, then the store.
  UIHeroStore* heroes = root->HeroStore();
  Hero* card = heroes->Heroes().at(1);
  Player().SoftCurrency = card->Config()->Cost();
  ASSERT_NO_FATAL_FAILURE(Confirm(menu->HeroButton()));
  ASSERT_TRUE(heroes->IsShown());
  ASSERT_NO_FATAL_FAILURE(Confirm(card->GetButton()));
  HeroPanel* panel = heroes->Panel();
  ASSERT_TRUE(panel->IsOpen());
  ASSERT_NO_FATAL_FAILURE(Confirm(panel->BuyButton()));
  EXPECT_EQ(Player().SelectedHero, card->Config()->Id());
  EXPECT_EQ(Player().SoftCurrency, 0);
  EXPECT_EQ(OnDisk()->SelectedHero, card->Config()->Id());
  EXPECT_TRUE(panel->SelectedButton()->GetGameObject()->IsActiveSelf());
  Press(k.back);
  EXPECT_FALSE(panel->IsOpen()) << "back closes the panel";
  EXPECT_TRUE(heroes->IsShown()) << "and only the panel";
  // The first hero again, selected from its panel.
  ASSERT_NO_FATAL_FAILURE(Confirm(heroes->Heroes().at(0)->GetButton()));
  ASSERT_TRUE(panel->IsOpen());
  ASSERT_NO_FATAL_FAILURE(Confirm(panel->SelectButton()));
  EXPECT_EQ(Player().SelectedHero, heroes->Heroes().at(0)->Config()->Id());
  Press(k.back);
  Press(k.back);
  EXPECT_FALSE(heroes->IsShown());
  EXPECT_TRUE(menu->IsShown());

  // The perk store: a roll bought with the confirm key, then a known card's
  // description, then back.
  UIPerksUpgrade* perks = root->PerksUpgrade();
  Player().SoftCurrency = 1000;
  ASSERT_NO_FATAL_FAILURE(Confirm(menu->PerkButton()));
  ASSERT_TRUE(perks->IsShown());
  const int32_t bought = Player().PerksUpgradesCount;
  ASSERT_NO_FATAL_FAILURE(Confirm(perks->PlayoutButton()));
  EXPECT_TRUE(perks->IsRolling());
  Press(k.back);
  EXPECT_TRUE(perks->IsShown()) << "no way out during a roll";
  ASSERT_TRUE(StepUntil([&] { return !perks->IsRolling(); }));
  EXPECT_EQ(Player().PerksUpgradesCount, bought + 1);
  EXPECT_EQ(OnDisk()->PerksUpgradesCount, bought + 1);
  Perk* known = perks->SelectedPerk();
  ASSERT_NE(known, nullptr);
  ASSERT_NO_FATAL_FAILURE(Confirm(known->Button()));
  Step(10);
  EXPECT_EQ(perks->Description()->ShownOn(), known->GetComponent<engine::RectTransform>());
  Press(k.back);
  EXPECT_FALSE(perks->IsShown());
  EXPECT_TRUE(menu->IsShown());

  // The settings window: a switch flips, back closes the window.
  MainMenuSettings* settings = menu->Settings();
  ASSERT_NO_FATAL_FAILURE(Confirm(menu->SettingsButton()));
  ASSERT_TRUE(settings->IsOpen());
  const bool music = audio->IsMusicOn();
  ASSERT_NO_FATAL_FAILURE(Confirm(settings->MusicImage()->GetComponent<engine::Button>()));
  EXPECT_NE(audio->IsMusicOn(), music);
  Press(k.back);
  EXPECT_FALSE(settings->IsOpen());
  EXPECT_TRUE(menu->Group()->IsInteractable());
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuPadTest,
                         testing::Values(Keys{"Gamepad", KeyCode::GamepadSouth, KeyCode::GamepadEast, KeyCode::DPadUp,
                                              KeyCode::DPadDown, KeyCode::DPadLeft, KeyCode::DPadRight},
                                         Keys{"Keyboard", KeyCode::Return, KeyCode::Escape, KeyCode::UpArrow,
                                              KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
