// Every run screen of the game's own interface, laid out on the screens a
// player has: landscape at 720p and 1080p, two phones held upright, and a
// notch with a home bar. On each, the controls of the screen on top lie
// inside the safe area and none covers another, and the pause screen's
// description bubble stays on its panel clear of the switches.

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/arena/GameManagerFixture.h"
#include "game/ui/run/UIGameRoot.h"

namespace {

using engine::Rect;
using test::GameManagerFixture;

struct ScreenCase {
  const char* name;
  int width, height;
  int left, top, right, bottom;  // pixels the device takes, as --safe-area gives them
};

class RunScreenLayoutTest : public GameManagerFixture, public testing::WithParamInterface<ScreenCase> {
 protected:
  void SetUp() override {
    const ScreenCase& c = GetParam();
    engine::Screen::SetSize(c.width, c.height);
    engine::Screen::SetSafeArea({static_cast<float>(c.left), static_cast<float>(c.bottom),
                                 static_cast<float>(c.width - c.left - c.right),
                                 static_cast<float>(c.height - c.top - c.bottom)});
    _safe = Rect(c.left, c.bottom, c.width - c.left - c.right, c.height - c.top - c.bottom);
  }
  void TearDown() override { engine::Screen::ClearSafeArea(); }

  static bool Inside(const Rect& r, const Rect& area) {
    constexpr float kSlack = 1;  // pixels of rounding
    return r.XMin() >= area.XMin() - kSlack && r.YMin() >= area.YMin() - kSlack && r.XMax() <= area.XMax() + kSlack &&
           r.YMax() <= area.YMax() + kSlack;
  }
  static bool Overlap(const Rect& a, const Rect& b) {
    constexpr float kSlack = 1;
    return a.XMin() < b.XMax() - kSlack && b.XMin() < a.XMax() - kSlack && a.YMin() < b.YMax() - kSlack &&
           b.YMin() < a.YMax() - kSlack;
  }

  // The controls of the screen that are on screen now.
  void ExpectControlsFit(const UIBase* screen, const std::string& what) {
    std::vector<std::pair<std::string, Rect>> controls;
    for (engine::Selectable* s : engine::Selectable::AllSelectables()) {
      if (!s->IsActiveAndEnabled() || !s->GetTransform()->IsChildOf(screen->GetTransform())) continue;
      auto* rect = s->GetGameObject()->GetComponent<engine::RectTransform>();
      const Rect r = rect->GetWorldRect();
      if (r.width <= 1 || r.height <= 1) continue;  // collapsed by an animation
      controls.emplace_back(s->GetGameObject()->GetName(), r);
    }
    EXPECT_FALSE(controls.empty()) << what;
    for (size_t i = 0; i < controls.size(); ++i) {
      EXPECT_TRUE(Inside(controls[i].second, _safe)) << what << ": " << controls[i].first << " leaves the safe area";
      for (size_t j = i + 1; j < controls.size(); ++j) {
        EXPECT_FALSE(Overlap(controls[i].second, controls[j].second))
            << what << ": " << controls[i].first << " covers " << controls[j].first;
      }
    }
  }

  Rect _safe;
};

TEST_P(RunScreenLayoutTest, EveryRunScreensControlsFitTheSafeAreaApart) {
  StartRun();
  ASSERT_FALSE(HasFatalFailure());
  player->DisableWeapons = true;
  constexpr int kSettle = 90;  // frames for the showing animations

  player->State().SetXp(player->XP() + 15);
  Frames(kSettle);
  ASSERT_TRUE(uiRoot->UpgradeSelectionPanel()->IsShown());
  ExpectControlsFit(uiRoot->UpgradeSelectionPanel(), "level-up");
  uiRoot->CloseRunScreens();

  uiRoot->ShowChestMenu(player->GetCollectedPerks());
  for (int i = 0; i < 600 && !uiRoot->ChestScreen()->SlotsStopped(); ++i) Frames(1);
  Frames(kSettle);
  ExpectControlsFit(uiRoot->ChestScreen(), "chest");
  uiRoot->CloseRunScreens();
  Frames(2);

  // The most a hero carries: four weapons and four passives.
  const std::vector<PerkCommonData> held = player->GetCollectedPerks();
  ASSERT_FALSE(held.empty());
  std::vector<PerkCommonData> items;
  for (size_t i = 0; items.size() < 8; ++i) items.push_back(held[i % held.size()]);
  UIPauseMenu* pause = uiRoot->PauseScreen();
  pause->Show(items);
  Frames(kSettle);
  ExpectControlsFit(pause, "pause");
  // The bubble of each entry stays on the panel and off the switches.
  const auto* panel = pause->DescriptionPopup()->GetTransform()->GetParent()->GetGameObject()
                          ->GetComponent<engine::RectTransform>();
  const Rect panelRect = panel->GetWorldRect();
  auto* bubble = pause->DescriptionPopup()->GetGameObject()->GetComponent<engine::RectTransform>();
  for (PerkInfo* entry : pause->Entries()) {
    entry->Button()->Click();
    Frames(30);
    const Rect r = bubble->GetWorldRect();
    EXPECT_TRUE(Inside(r, panelRect)) << "the bubble leaves the panel: " << r.x << "," << r.y << " " << r.width << "x" << r.height << " of " << panelRect.x << "," << panelRect.y << " " << panelRect.width << "x" << panelRect.height;
    for (const char* row : {"Sounds", "Music", "Haptics", "DamageNumbers", "ScreenShake", "ReducedFlashes"}) {
      for (int i = 0; i < panel->GetTransform()->ChildCount(); ++i) {
        engine::GameObject* child = panel->GetTransform()->GetChild(i)->GetGameObject();
        if (child->GetName() != row) continue;
        EXPECT_FALSE(Overlap(r, child->GetComponent<engine::RectTransform>()->GetWorldRect()))
            << "the bubble covers the " << row << " row";
      }
    }
  }
  pause->Hide();

  uiRoot->ShowGameOverScreen(10, 110);
  Frames(kSettle);
  ExpectControlsFit(uiRoot->GameOverScreen(), "defeat");
  uiRoot->GameOverScreen()->Hide();

  // The arena card, then the overview with its claim button.
  UIVictoryMenu* victory = uiRoot->VictoryScreen();
  uiRoot->ShowVictoryScreen({}, {}, nullptr, 20);
  Frames(kSettle);
  ExpectControlsFit(victory, "victory card");
  for (int i = 0; i < 600 && !victory->IsOverviewShown(); ++i) {
    victory->OnNextButtonClicked();
    Frames(1);
  }
  ASSERT_TRUE(victory->IsOverviewShown());
  Frames(kSettle);
  ExpectControlsFit(victory, "victory overview");
}

TEST_P(RunScreenLayoutTest, TheGoldOrHealthChoiceFitsTheSafeAreaApart) {
  GameManagerFixture::Options o;
  o.offers = false;  // nothing left to upgrade
  StartRun(o);
  ASSERT_FALSE(HasFatalFailure());
  player->DisableWeapons = true;
  player->State().SetXp(player->XP() + 15);
  Frames(90);
  ASSERT_TRUE(uiRoot->MaxLevelUpgradeSelectionPanel()->IsShown());
  ExpectControlsFit(uiRoot->MaxLevelUpgradeSelectionPanel(), "gold or health");
}

INSTANTIATE_TEST_SUITE_P(Screens, RunScreenLayoutTest,
                         testing::Values(ScreenCase{"Landscape720", 1280, 720, 0, 0, 0, 0},
                                         ScreenCase{"Landscape1080", 1920, 1080, 0, 0, 0, 0},
                                         ScreenCase{"Phone1080x2340", 1080, 2340, 0, 0, 0, 0},
                                         ScreenCase{"Phone1170x2532", 1170, 2532, 0, 0, 0, 0},
                                         ScreenCase{"Landscape720Notched", 1280, 720, 0, 120, 0, 80},
                                         ScreenCase{"Phone1080x2340Notched", 1080, 2340, 0, 120, 0, 80}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
