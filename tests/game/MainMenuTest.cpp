// The menu scene as a player meets it: a first launch, START in a release
// and in a development build, the level selection, the back buttons, the
// settings panel's vibration switch, and a save that names a removed hero or
// an arena past the list.

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/config/GameConfig.h"
#include "game/ui/menu/MainMenuSettings.h"
#include "game/ui/menu/PreviewViewport.h"
#include "tests/game/MenuFixture.h"

namespace {

using test::MenuFixture;

// A file that can't be opened gives an empty string, not an error. Callers then notice through the
// failed search that follows.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Menu() and the helpers built on it go through root, which stays null until OpenMenu has found
// the scene's UIMenuRoot. OpenMenu looks root up again on each call, so Menu() follows the newest
// menu.
class MainMenuTest : public MenuFixture {
 protected:
  UIMainMenu* Menu() { return root->MainMenu(); }
  // The hero instance of the preview (the first child of the container).
  engine::GameObject* PreviewInstance() {
    engine::Transform* container = Menu()->HeroContainer();
    return container && container->ChildCount() > 0 ? container->GetChild(0)->GetGameObject() : nullptr;
  }
  // With no active scene the name is empty, so waiting for a named scene simply goes on.
  std::string ActiveSceneName() {
    engine::Scene* s = engine.Scenes().GetActiveScene();
    return s ? s->GetName() : "";
  }
  // A configuration with a third arena whose level is a scene of one object.
  void AddThirdArena() {
    // Edits copies of the game's own files as text and writes them to the overlay, which is
    // searched before the content folder, so the real content stays untouched. If a searched text
    // is gone, find gives npos and replace throws std::out_of_range, so changed content stops the
    // test instead of leaving the arena half made.
    std::string game = ReadFile(test::ContentDir() + "/config/GameConfig.json");
    const std::string tundra = "\"config/arenas/Tundra.json\"";
    game.replace(game.find(tundra), tundra.size(), tundra + ", \"config/arenas/Third.json\"");
    Overlay("config/GameConfig.json", game);
    std::string arena = ReadFile(test::ContentDir() + "/config/arenas/Meadow.json");
    // The numbers 8, 30 and 12 in these replacements are the lengths of the searched texts. Change
    // a text and its length must change too, or the JSON around it is damaged.
    arena.replace(arena.find("\"_id\": 1"), 8, "\"_id\": 9");
    arena.replace(arena.find("config/arenas/MeadowScene.json"), 30, "config/arenas/ThirdScene.json");
    arena.replace(arena.find("Green Meadow"), 12, "Third Field");
    Overlay("config/arenas/Third.json", arena);
    Overlay("config/arenas/ThirdScene.json",
            R"({"$type": "SceneDataConfig", "_scene": "scenes/Third.json", "_island": "templates/placeholders/MeadowIsland.json"})");
    // The level also needs an entry in the scene list: the tests pass "Third" with this path to
    // Install.
    Overlay("scenes/Third.json", R"({"$type": "Scene", "objects": [{"name": "ThirdLevel"}]})");
  }
};

TEST_F(MainMenuTest, AFirstLaunchShowsTheFirstArenaTheFirstHeroAndTheNewProfilesGold) {
  Install();
  OpenMenu();
  EXPECT_EQ(Menu()->Title(), "Green Meadow");
  EXPECT_EQ(root->ResourcePanel()->SoftCurrency(), "100");
  EXPECT_TRUE(Menu()->IsShown());
  EXPECT_EQ(ScreensShown(), 1);
  ASSERT_EQ(Menu()->LevelsContent()->ChildCount(), 1) << "the arena's island";

  // The preview: the first hero's template with nothing of its gameplay left
  // on the root; the animated child keeps its sprite and animator, placed.
  engine::GameObject* hero = PreviewInstance();
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->GetName(), "Vellik");
  EXPECT_TRUE(hero->IsActiveInHierarchy());
  ASSERT_EQ(hero->Components().size(), 1u) << "only the transform stays on the root";
  auto* animator = hero->GetComponentInChildren<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_NE(animator->GetComponent<engine::SpriteRenderer>(), nullptr);
  engine::Transform* t = animator->GetTransform();
  EXPECT_FLOAT_EQ(t->GetLocalPosition().x, 0);
  EXPECT_FLOAT_EQ(t->GetLocalPosition().z, 0.04f);
  // The angle may be stored as -45 or as 315. The remainder by 360 brings both to -45.
  EXPECT_NEAR(std::remainder(t->GetLocalEulerAngles().x, 360.0f), -45, 1e-3);
  EXPECT_FLOAT_EQ(t->GetLocalScale().y, 4.4f);
}

TEST_F(MainMenuTest, StartInAReleaseBuildPlaysTheEntryThenLoadsTheCurrentArena) {
  AddThirdArena();
  Install({{"Third", "scenes/Third.json"}});
  DevelopmentBuild::Set(false);
  // Set between Install, which creates the player, and OpenMenu, so that the menu is built for
  // list index 2, the added arena.
  Player().LevelProgress = 2;
  OpenMenu();
  EXPECT_EQ(Menu()->Title(), "Third Field");
  UILevelSelection* selection = root->LevelSelection();
  bool selectionShown = false;
  // A listener notices the selection even if it opens and closes again between two frames, which a
  // look at IsShown after the wait would miss.
  selection->OnShow.Add([&] { selectionShown = true; });
  Menu()->StartButton()->Click();
  Step();
  EXPECT_FALSE(Menu()->Group()->IsInteractable()) << "a second press is impossible";
  EXPECT_FALSE(Menu()->IsEntered());
  // The wait leaves the entry its time: up to 1200 frames, where the level selection's button is
  // given a single one.
  ASSERT_TRUE(StepUntil([&] { return ActiveSceneName() == "Third"; }));
  EXPECT_FALSE(selectionShown);
}

TEST_F(MainMenuTest, StartInADevelopmentBuildOpensTheLevelSelectionWhoseButtonLoadsItsArenaUnsaved) {
  AddThirdArena();
  Install({{"Third", "scenes/Third.json"}});
  DevelopmentBuild::Set(true);
  OpenMenu();
  Menu()->StartButton()->Click();
  ASSERT_TRUE(StepUntil([&] { return root->LevelSelection()->IsShown(); }));
  EXPECT_FALSE(Menu()->IsShown());
  EXPECT_EQ(ScreensShown(), 1);
  const auto& buttons = root->LevelSelection()->Buttons();
  // The game's three arenas and the one added here, after the tundra.
  ASSERT_EQ(buttons.size(), 4u);
  // Labels count from 0, as the list index does, so button 2 is the third arena.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(buttons[i]->Label()->GetText(), std::to_string(i));
  buttons[2]->GetButton()->Click();
  Step();
  EXPECT_EQ(ActiveSceneName(), "Third");
  EXPECT_EQ(Player().LevelProgress, 2);
  // A missing record passes as well as one still at 0. The 2 checked above lives only in memory.
  auto disk = OnDisk();
  EXPECT_TRUE(!disk || disk->LevelProgress == 0) << "nothing is saved by the level selection";
}

TEST_F(MainMenuTest, EverySubScreensBackButtonReturnsToAMainMenuThatAnswersAgain) {
  Install();
  // The first case below depends on this: START leads to the level selection only in a development
  // build.
  DevelopmentBuild::Set(true);
  OpenMenu();
  struct Case {
    const char* name;
    std::function<void()> open;
    UIScreen* screen;
  };
  const Case cases[] = {
      {"level selection", [&] { Menu()->StartButton()->Click(); }, root->LevelSelection()},
      {"hero store", [&] { Menu()->HeroButton()->Click(); }, root->HeroStore()},
      {"perk store", [&] { Menu()->PerkButton()->Click(); }, root->PerksUpgrade()},
  };
  // All cases run in one opened menu, so each one also needs the previous back button to have left
  // the menu usable.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.open();
    ASSERT_TRUE(StepUntil([&] { return c.screen->IsShown(); }));
    EXPECT_EQ(ScreensShown(), 1);
    EXPECT_TRUE(root->ResourcePanel()->IsShown()) << "the gold stays on";
    ASSERT_NE(c.screen->BackButton(), nullptr);
    c.screen->BackButton()->Click();
    Step();
    EXPECT_TRUE(Menu()->IsShown());
    EXPECT_FALSE(c.screen->IsShown());
    EXPECT_EQ(ScreensShown(), 1);
    EXPECT_TRUE(Menu()->Group()->IsInteractable());
    EXPECT_TRUE(Menu()->StartButton()->IsInteractable());
  }
}

TEST_F(MainMenuTest, TheVibrationSwitchGivesOneLowVibrationWhenTurnedOnAndNoneWhenTurnedOff) {
  Install();
  OpenMenu();
  Menu()->SettingsButton()->Click();
  MainMenuSettings* settings = Menu()->Settings();
  ASSERT_TRUE(settings->IsOpen());
  EXPECT_EQ(settings->HapticImage()->GetSprite(), settings->TurnedOnSprite()) << "on at every launch";
  // The handler is called directly, so this checks the switch's effect and not the button's
  // wiring.
  settings->OnHapticButtonClicked();
  EXPECT_FALSE(vibration->Enabled());
  EXPECT_EQ(settings->HapticImage()->GetSprite(), settings->TurnedOffSprite());
  EXPECT_EQ(vibrations[0], 0);
  settings->OnHapticButtonClicked();
  EXPECT_TRUE(vibration->Enabled());
  EXPECT_EQ(vibrations[0], 1);
  // Counts only ever go up, so a sum of zero means neither of the other two strengths was used.
  EXPECT_EQ(vibrations[1] + vibrations[2], 0);

  settings->OnMusicButtonClicked();
  EXPECT_FALSE(audio->IsMusicOn());
  EXPECT_EQ(settings->MusicImage()->GetSprite(), settings->TurnedOffSprite());
  Menu()->CloseSettings();
  EXPECT_FALSE(settings->IsOpen());
}

TEST_F(MainMenuTest, ASaveNamingARemovedHeroOrAnArenaPastTheListFallsBackWithoutBeingOverwritten) {
  Install();
  Player().SelectedHero = 99;
  Player().LevelProgress = 5;
  saveManager->Save();
  // Capturing starts after the save and before the menu opens, so the lines counted come from the
  // menu's own handling of the record.
  engine::LogCapture log;
  OpenMenu();
  ASSERT_NE(PreviewInstance(), nullptr);
  EXPECT_EQ(PreviewInstance()->GetName(), "Vellik") << "the first hero";
  EXPECT_EQ(Menu()->Title(), "Ember Caldera") << "arena 5 of 3 wraps to arena 2, as the run director's";
  int heroLines = 0;
  // Each matching line adds 1. The total must be exactly one: the fallback is reported, but not
  // again by every screen that looks up the hero.
  for (const auto& line : log.Lines()) heroLines += line.find("selected hero 99") != std::string::npos;
  EXPECT_EQ(heroLines, 1);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
  Step(10);
  EXPECT_EQ(OnDisk()->SelectedHero, 99) << "the save waits for the player to act";
  // The store falls back too: its selector hangs on the first hero's entry.
  EXPECT_EQ(root->HeroStore()->Selector()->GetTransform()->GetParent(), root->HeroStore()->Heroes()[0]->GetTransform());
}

// The main menu at a landscape and a phone size, with and without a notch's
// safe area: every control and the 3D preview lie inside the safe area, and
// none of them lies over another.
TEST_F(MainMenuTest, ThePreviewAndEveryControlFitTheSafeAreaWithoutOverlapping) {
  struct Case {
    int width, height;
    engine::Vector4 safe;  // x, y (from the bottom), width, height
  };
  const Case cases[] = {
      {1280, 720, {0, 0, 1280, 720}},
      {1280, 720, {0, 80, 1280, 520}},
      {1920, 1080, {0, 0, 1920, 1080}},
      {1080, 2340, {0, 80, 1080, 2140}},
  };
  Install();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " safe height " +
                 std::to_string(int(c.safe.w)));
    // Size and safe area are set before the scene loads, so each case lays out a new menu from its
    // first frame.
    engine::Screen::SetSize(c.width, c.height);
    engine::Screen::SetSafeArea(c.safe);
    OpenMenu();
    Step(3);
    auto* preview = engine.FindObjectOfType<PreviewViewport>();
    ASSERT_NE(preview, nullptr);
    const engine::Vector4 v = preview->GetComponent<engine::Camera>()->GetViewportRect();
    // The viewport is given in fractions of the screen, while the interface rectangles are in
    // pixels. A width of 0.5 on a 1280 screen becomes 640.
    const engine::Rect view(v.x * c.width, v.y * c.height, v.z * c.width, v.w * c.height);
    const engine::Rect safe(c.safe.x, c.safe.y, c.safe.z, c.safe.w);
    // A wrong path fails the check and yields an empty rectangle, so the remaining parts are still
    // examined. ASSERT can't be used here because the lambda returns a value.
    auto rectOf = [&](const char* path) {
      engine::Transform* t = Menu()->GetTransform()->Find(path);
      EXPECT_NE(t, nullptr) << path;
      return t ? t->GetGameObject()->GetComponent<engine::RectTransform>()->GetWorldRect() : engine::Rect();
    };
    const std::pair<const char*, engine::Rect> parts[] = {
        {"preview", view},           {"title", rectOf("Title")},  {"next arena", rectOf("NextArena")},
        {"start", rectOf("Start")},  {"heroes", rectOf("Heroes")}, {"perks", rectOf("Perks")},
        {"settings", rectOf("Settings")},
        {"gold", root->ResourcePanel()->GetComponent<engine::RectTransform>()->GetWorldRect()},
    };
    const float e = 0.5f;  // pixels of rounding
    auto inside = [&](const engine::Rect& r) {
      return r.XMin() >= safe.XMin() - e && r.YMin() >= safe.YMin() - e && r.XMax() <= safe.XMax() + e &&
             r.YMax() <= safe.YMax() + e;
    };
    auto overlap = [&](const engine::Rect& a, const engine::Rect& b) {
      // The tolerance works in favour of neighbours. If one part ends at x 100 and the next starts
      // at 99.7, 99.7 < 99.5 is false and they count as apart; a start at 99 is an overlap.
      return a.XMin() < b.XMax() - e && b.XMin() < a.XMax() - e && a.YMin() < b.YMax() - e && b.YMin() < a.YMax() - e;
    };
    // Without this a preview shrunk to almost nothing would pass the checks below. For a safe
    // height of 520 it must be taller than 78 pixels.
    EXPECT_GT(view.height, 0.15f * c.safe.w) << "the preview keeps a fair share of the height";
    for (size_t i = 0; i < std::size(parts); ++i) {
      EXPECT_TRUE(inside(parts[i].second)) << parts[i].first << " leaves the safe area";
      // Starting at i + 1 compares each pair once and no part with itself.
      for (size_t j = i + 1; j < std::size(parts); ++j) {
        EXPECT_FALSE(overlap(parts[i].second, parts[j].second)) << parts[i].first << " lies over " << parts[j].first;
      }
    }
    // The settings window and the options beside it, side by side and whole.
    Menu()->OpenSettings();
    Step();
    const engine::Rect window = rectOf("SettingsPanel/Area/Group/Window");
    const engine::Rect options = rectOf("SettingsPanel/Area/Group/OptionsSlot/PlayerOptions");
    EXPECT_TRUE(inside(window)) << "the settings window leaves the safe area";
    EXPECT_TRUE(inside(options)) << "the options leave the safe area";
    EXPECT_FALSE(overlap(window, options));
    Menu()->CloseSettings();
  }
  // These settings are static and outlast the test, so the fixture's starting values are put back.
  engine::Screen::SetSize(1280, 720);
  engine::Screen::ClearSafeArea();
}

}  // namespace
