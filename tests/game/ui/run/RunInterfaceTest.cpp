// The run interface's screens, loaded from a small scene file: the heads-up
// texts (also after a lethal hit and without experience needs), the floating
// numbers, the waits of the level-up screens (which must end while the run
// is frozen), the keyboard choice, the chest roulette and its outcome, chests
// that come while one is showing, stacked screens and their keys, the pause
// screen and the spawn panel.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <unistd.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIRegistration.h"
#include "game/config/ConfigRegistration.h"
#include "game/config/PerkSetConfig.h"
#include "game/config/PerkUpgradeData.h"
#include "game/foundation/DevelopmentBuild.h"
#include "game/foundation/FoundationRegistration.h"
#include "game/foundation/PoolManager.h"
#include "game/services/PlayerOptions.h"
#include "game/ui/run/RunUIRegistration.h"
#include "game/ui/run/UIGameRoot.h"
#include "support/EngineFixture.h"

namespace {

using engine::Json;

// Builds a small interface scene as JSON, loads it through the engine's own asset and scene code,
// and drives its screens frame by frame with scripted keys and direct clicks. The free functions
// make the scene's nodes, the fixture writes them to a temporary folder and loads them, and the
// interface root then gets the rules before a test body runs. Nodes refer to each other by slash
// paths from the scene's top object, so a node's name and the paths that mention it must change
// together. Time scale and input outlive a test, so the fixture resets both at each end.
Json Rect(std::vector<float> anchorMin = {0, 0}, std::vector<float> anchorMax = {1, 1}) {
  return {{"$type", "RectTransform"}, {"anchorMin", anchorMin}, {"anchorMax", anchorMax}, {"sizeDelta", {0, 0}}};
}
Json Label(const std::string& name, const std::string& text = "") {
  return {{"name", name}, {"components", {Rect(), {{"$type", "Text"}, {"text", text}}}}};
}
// The path must be the full place where the caller hangs the node, since the slider finds its own
// child through it: Bar("HP", "UI/HUD/HP") fills UI/HUD/HP/Fill. The Value child is not used here;
// the panel refers to it as UI/HUD/HP/Value.
Json Bar(const std::string& name, const std::string& path) {
  return {{"name", name},
          {"components", {Rect(), {{"$type", "Slider"}, {"fillRect", path + "/Fill"}, {"interactable", false}}}},
          {"children", {{{"name", "Fill"}, {"components", {Rect(), {{"$type", "Image"}}}}}, Label("Value")}}};
}
// One node serves as picture, button and offer, so _button is the node's own path while the texts
// are its children. A description may hold {0}, which the gold-or-health screen replaces with the
// reward's amount.
Json Offer(const std::string& name, const std::string& path, const std::string& description = "") {
  return {{"name", name},
          {"components",
           {Rect({0.5f, 0.5f}, {0.5f, 0.5f}), {{"$type", "Image"}}, {{"$type", "Button"}},
            {{"$type", "UIPerkUpgradeButton"}, {"_title", path + "/Title"}, {"_description", path + "/Description"},
             {"_levelNumber", path + "/Level"}, {"_button", path}}}},
          {"children", {Label("Title"), Label("Description", description), Label("Level")}}};
}

Json Tap(const std::string& name) {
  return {{"name", name}, {"components", {Rect({0.5f, 0.5f}, {0.5f, 0.5f}), {{"$type", "Image"}}, {{"$type", "Button"}}}}};
}

// Chest slot group k of n slots, each slot a picture and a name.
Json Group(int k, int n) {
  const std::string group = std::string("G").append(std::to_string(k));
  Json slots = Json::array(), refs = Json::array();
  // Children and references are filled in the same pass, so entry i of _perks is child Si.
  // Group(1, 3) yields UI/Chest/G1/S0 to S2, which holds only while WriteScene hangs the groups
  // directly under UI/Chest.
  for (int i = 0; i < n; ++i) {
    const std::string name = std::string("S").append(std::to_string(i));
    const std::string path = "UI/Chest/" + group + "/" + name;
    slots.push_back({{"name", name},
                     {"components", {Rect(), {{"$type", "Image"}}, {{"$type", "ChestPerk"}, {"_icon", path}, {"_name", path + "/Name"}}}},
                     {"children", {Label("Name")}}});
    refs.push_back(path);
  }
  return {{"name", group}, {"components", {Rect(), {{"$type", "PerksGroup"}, {"_perks", refs}}}}, {"children", slots}};
}

class RunInterfaceTest : public test::EngineFixture {
 protected:
  // The scene names its components by $type, so the types are registered before anything is
  // loaded. Input and time scale are set back first, since an earlier test in the same process may
  // have left the run frozen.
  RunInterfaceTest() {
    engine::RegisterRenderTypes();
    engine::RegisterUITypes();
    RegisterFoundationTypes();
    RegisterConfigTypes();
    RegisterRunUITypes();
    engine::Input::Reset();
    engine::Time::SetTimeScale(1);
    engine::Screen::SetSize(1280, 720);
    DevelopmentBuild::Set(true);  // the spawn panel is a development tool
    // Process id and counter together give each fixture its own folder, so test processes running
    // side by side do not overwrite each other's scene, and neither do two tests of one process.
    static std::atomic<int> counter{0};
    root = std::filesystem::temp_directory_path() /
           ("hf-run-ui-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(root);
    // Two roots: the temporary folder holds Run.json, game.json and rules.json, while the perks
    // and weapons come from the game's real content.
    assets.SetRoots({root.string(), test::ContentDir()});
    engine.Scenes().SetBuilder(&assets);
    WriteScene();
    engine.Scenes().SetBuildList({{"Run", "Run.json"}});
    EXPECT_TRUE(engine.Scenes().LoadScene("Run"));
    // The first frame runs before the errors are read, so trouble while loading and trouble in the
    // components' first step both fail the test, one failure for each logged error.
    Frames(1);
    for (const auto& e : log.Errors()) ADD_FAILURE() << e;
    ui = engine.FindObjectOfType<UIGameRoot>();
    pool = engine.FindObjectOfType<PoolManager>();
    engine::LoadReport ignored;  // the screens read only the rules; the rest of a game is not needed here
    config = assets.Load<GameConfig>("game.json", ignored);
    ui->Init(config, pool, nullptr);
  }
  ~RunInterfaceTest() override {
    // Many tests end frozen, so the time scale goes back to 1 here as well. The removal takes an
    // error_code because a throwing one would end the process when it left a destructor.
    engine::Time::SetTimeScale(1);
    engine::Input::Reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  // Use this rather than a bare Step wherever keys matter: BeginFrame comes ahead of each step, so
  // a scripted tap belongs to a definite frame. A frame is 1/60 s of real time, also with the time
  // scale at 0.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::Input::BeginFrame();
      Step();
    }
  }

  void WriteScene() {
    // A braced list becomes an object when each element is a pair that starts with a string, and
    // an array otherwise. A component list with a single component therefore opens with three
    // braces: the array, the object and its first pair.
    Json scene = {
        {"$type", "Scene"},
        {"objects",
         {{{"name", "Camera"}, {"position", {0, 19, -15}}, {"rotation", {52, 0, 0}},
           {"components", {{{"$type", "Camera"}, {"main", true}}}}},
          {{"name", "UI"},
           {"components",
            {Rect(), {{"$type", "Canvas"}},
             {{"$type", "UIGameRoot"}, {"_playerPanel", "UI/HUD"}, {"_upgradeSelectionPanel", "UI/LevelUp"},
              {"_maxLevelUpgradeSelectionPanel", "UI/MaxLevel"}, {"_uiGameChestScreen", "UI/Chest"},
              {"_damgePopUpPrefab", "UI/Popups/PopUp"}, {"_popUpsParent", "UI/Popups"},
              {"_pauseScreen", "UI/Pause"}, {"_pauseButton", "UI/PauseButton"}, {"_spawnPanel", "UI/Spawn"}}}},
           {"children",
            {{{"name", "HUD"},
              {"components",
               {Rect(), {{"$type", "UIPlayerPanel"}, {"_hpSlider", "UI/HUD/HP"}, {"_xpSlider", "UI/HUD/XP"},
                         {"_hpValue", "UI/HUD/HP/Value"}, {"_xpValue", "UI/HUD/XP/Value"},
                         {"_softValue", "UI/HUD/Gold"}, {"_levelValue", "UI/HUD/Level"}}}},
              {"children", {Bar("HP", "UI/HUD/HP"), Bar("XP", "UI/HUD/XP"), Label("Gold"), Label("Level")}}},
             {{"name", "Popups"},
              {"components", {Rect(), {{"$type", "FloatingNumbers"}}}},
              {"children",
               {{{"name", "PopUp"},
                 {"components", {Rect({0, 0}, {0, 0}), {{"$type", "Text"}},
                                 {{"$type", "UITextPopup"}, {"_text", "UI/Popups/PopUp"}}}}}}}},
             {{"name", "LevelUp"},
              {"components", {Rect(), {{"$type", "UIUpgradeSelection"}, {"_buttonPrefab", "UI/LevelUp/Row/Offer"},
                                       {"_layoutParent", "UI/LevelUp/Row"}}}},
              {"children", {{{"name", "Row"}, {"components", {Rect()}}, {"children", {Offer("Offer", "UI/LevelUp/Row/Offer")}}}}}},
             {{"name", "MaxLevel"},
              {"components", {Rect(), {{"$type", "UIMaxLevelUpgradeSelection"}, {"_goldButton", "UI/MaxLevel/Gold"},
                                       {"_healthButton", "UI/MaxLevel/Health"}}}},
              {"children", {Offer("Gold", "UI/MaxLevel/Gold", "Take {0} gold"),
                            Offer("Health", "UI/MaxLevel/Health", "Heal {0}, then {0} again")}}},
             {{"name", "Chest"},
              {"components", {Rect(), {{"$type", "UIChestPlayOut"},
                                       {"_chests", {"ui/chest_wood", "ui/chest_silver", "ui/chest_gold"}},
                                       {"_chestsNames", {"Wood", "Silver", "Gold"}},
                                       {"_goldPerkSprite", "ui/coin"},
                                       {"_groups", {"UI/Chest/G0", "UI/Chest/G1", "UI/Chest/G2"}}}}},
              {"children", {Group(0, 1), Group(1, 3), Group(2, 5)}}},
             {{"name", "PauseButton"}, {"components", {Rect(), {{"$type", "Image"}}, {{"$type", "Button"}}}}},
             {{"name", "Spawn"},
              {"components", {Rect(), {{"$type", "SpawnPanel"}, {"_labelAmount", "UI/Spawn/Amount"},
                                       {"_btnPlusAmount", "UI/Spawn/Plus"}, {"_btnMinusAmount", "UI/Spawn/Minus"},
                                       {"_spawnBtns", {"UI/Spawn/S0", "UI/Spawn/S1", "UI/Spawn/S2", "UI/Spawn/S3"}}}}},
              {"children", {Label("Amount"), Tap("Plus"), Tap("Minus"), Tap("S0"), Tap("S1"), Tap("S2"), Tap("S3")}}},
             {{"name", "Pause"},
              {"components", {Rect(), {{"$type", "UIPauseMenu"}, {"_perksContent", "UI/Pause/Perks"},
                                       {"_perkInfoPrefab", "UI/Pause/Perks/Item"}, {"_descriptionPopup", "UI/Pause/Bubble"},
                                       {"_resumeButton", "UI/Pause/Resume"}}}},
              {"children",
               {{{"name", "Perks"}, {"components", {Rect()}},
                 {"children", {{{"name", "Item"},
                                {"components", {Rect({0.5f, 0.5f}, {0.5f, 0.5f}), {{"$type", "Image"}}, {{"$type", "Button"}},
                                                {{"$type", "PerkInfo"}, {"_name", "UI/Pause/Perks/Item/Name"},
                                                 {"_button", "UI/Pause/Perks/Item"}}}},
                                {"children", {Label("Name")}}}}}},
                {{"name", "Bubble"},
                 {"components", {Rect({0.5f, 0.5f}, {0.5f, 0.5f}), {{"$type", "PerksDescription"}, {"_text", "UI/Pause/Bubble/Text"},
                                                                    {"_delayBeforePopDown", 2}}}},
                 {"children", {Label("Text")}}},
                Tap("Resume")}}}}}},
          // After the interface: the pool must go first (scenes end from their last root), as its
          // manager still reaches the floating numbers' pool under the interface when it ends.
          {{"name", "Pool"}, {"components", {{{"$type", "PoolManager"}}}}}}}};
    std::ofstream(root / "Run.json") << scene.dump();
    // The tests expect these three numbers: 50 and 30 in the texts and values of the
    // gold-or-health choice, 25 as the value of each gold slot in a chest. Change them in both
    // places.
    std::ofstream(root / "rules.json") << R"({"$type": "BasicGameRulesConfig", "_maxLevelGoldReward": 50,
      "_maxLevelHealthReward": 30, "_chestGoldPerkValue": 25})";
    // The rules are named relative to the asset roots and so come from the temporary folder; the
    // bow comes from the content folder.
    std::ofstream(root / "game.json") << R"({"$type": "GameConfig", "_basicGameRules": "rules.json",
      "_weapons": ["config/weapons/Bow.json"]})";
  }

  // Lets the roulette spin and stop, then takes the chest with Enter.
  void PlayChestOut(UIChestPlayOut* chest) {
    // The guard turns a roulette that does not stop into a failed check instead of an endless
    // loop: 1000 frames are nearly 17 s. Frames advance while the run is frozen too, so this also
    // serves chests opened through the root.
    for (int guard = 0; guard < 1000 && !chest->SlotsStopped(); ++guard) Frames(1);
    EXPECT_TRUE(chest->SlotsStopped());
    engine::Input::Script().Tap(engine::KeyCode::Return);
    Frames(2);
  }

  // A perk set of the game's content at an owned level, as the hero lists it.
  PerkCommonData Held(const std::string& path, int level) {
    // Each call wraps the set in a new PerkUpgradeData and puts the level there, so one path can
    // be listed at several levels at once, as the roulette test does with Power at 1 and at 5.
    auto set = assets.Load<PerkSetConfig>(path);
    auto data = std::make_shared<PerkUpgradeData>(set);
    data->SetLevel(level);
    return PerkCommonData(data, "", set->Name(), "", level);
  }

  std::filesystem::path root;
  engine::AssetDatabase assets;
  // As a member it exists before the constructor's body runs, which is how the errors of the scene
  // load are caught.
  engine::LogCapture log;
  // Found in the loaded scene, not owned: both pointers hold only as long as that scene does, and
  // nothing here may delete them.
  UIGameRoot* ui = nullptr;
  PoolManager* pool = nullptr;
  std::shared_ptr<GameConfig> config;
};

TEST_F(RunInterfaceTest, HeadsUpTextsRoundAndTruncateAsThePlayerReadsThem) {
  // The arguments are the bar's fraction, the current value and the maximum. The fraction goes to
  // the slider as given and is not worked out from the other two.
  ui->SetHP(0.5f, 49.6f, 100);
  EXPECT_EQ(ui->PlayerPanel()->HPValue(), "50 / 100");
  EXPECT_FLOAT_EQ(ui->PlayerPanel()->HpSlider()->GetValue(), 0.5f);
  ui->SetHP(1, 112.5f, 112.5f);
  // Current health is rounded, with a half going up: 112.5 reads 113. The maximum keeps its
  // fraction, so the two sides can differ at full health.
  EXPECT_EQ(ui->PlayerPanel()->HPValue(), "113 / 112.5");
  // Experience is cut off, not rounded: 10.9 reads 10, so the text does not claim a point before
  // it is earned.
  ui->SetXP(0.25f, 10.9f, 40);
  EXPECT_EQ(ui->PlayerPanel()->XPValue(), "10 / 40");
  // A lethal hit leaves the health below 0: the text stops at 0.
  ui->SetHP(0, -4, 3);
  EXPECT_EQ(ui->PlayerPanel()->HPValue(), "0 / 3");
  // Texts are defined for every value, a missing threshold (the float maximum) and NaN included.
  ui->SetXP(0, 5, std::numeric_limits<float>::max());
  // Values too large stop at 9.2e18, just inside the range of a signed 64-bit integer (about
  // 9.223e18). Converting a float beyond that range would be undefined. Minus infinity stops at
  // the same size below zero, and NaN reads 0.
  EXPECT_EQ(ui->PlayerPanel()->XPValue(), "5 / 9200000000000000000");
  ui->SetXP(0, std::nanf(""), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(ui->PlayerPanel()->XPValue(), "0 / -9200000000000000000");
  ui->SetLevel(7);
  ui->SetSoftMoney(125);
  EXPECT_EQ(ui->PlayerPanel()->LevelValue(), "7");
  EXPECT_EQ(ui->PlayerPanel()->SoftValue(), "125");
}

TEST_F(RunInterfaceTest, FloatingNumbersShowTheWholePartAndLeaveInGameTime) {
  // The pool goes by the prefab's name in the scene; at() throws if that name and this key drift
  // apart.
  PoolController* popups = pool->Pools.at("PopUp");
  auto shownLayer = [&]() -> engine::FloatingNumbers* {
    for (const auto& e : popups->Elements()) {
      if (!e.IsFree) return e.Instanse->GetComponent<UITextPopup>()->Layer();
    }
    return nullptr;
  };
  auto shown = [&] {
    std::vector<std::string> out;
    for (const auto& e : popups->Elements()) {
      // Both conditions are needed: an expired number is switched off long before its element
      // returns to the pool, so an element can be taken and yet invisible.
      if (!e.IsFree && e.Instanse->IsActiveSelf()) out.push_back(e.Instanse->GetComponent<UITextPopup>()->Text());
    }
    return out;
  };
  // With the player's damage numbers off none shows, from the next one on.
  auto options = std::make_shared<PlayerOptions>();
  // The current options are shared by the whole process. They are cleared again below so that they
  // do not reach later tests, and the numbers that follow show that without any options damage
  // numbers are on.
  PlayerOptions::SetCurrent(options);
  options->SetDamageNumbers(false);
  ui->ShowDamage({0, 0, 0}, 25, engine::Color::White());
  EXPECT_TRUE(shown().empty());
  options->SetDamageNumbers(true);
  PlayerOptions::SetCurrent(nullptr);
  // The fraction is dropped towards zero: 0.7 and -0.9 become 0 and are not shown, 12.9 becomes
  // 12, and -3.2 becomes -3 rather than -4. Two of the four calls thus take a pool element.
  for (float v : {0.7f, -0.9f, 12.9f, -3.2f}) ui->ShowDamage({0, 0, 0}, v, engine::Color::White());
  EXPECT_EQ(shown(), (std::vector<std::string>{"12", "-3"}));
  // Each shown number is a record of the floating-numbers layer that draws it.
  engine::FloatingNumbers* layer = shownLayer();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->Count(), 2);
  // Frozen, nothing leaves; then hidden after 1.5 s and back in the pool after 10 s.
  engine::Time::SetTimeScale(0);
  // 200 frames are over 3 s of real time, twice the 1.5 s a number stays visible, so a number that
  // ran on real time would be gone by now.
  Frames(200);
  EXPECT_EQ(shown().size(), 2u);
  engine::Time::SetTimeScale(1);
  StepSeconds(1.6f);
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(layer->Count(), 0);
  // Hidden but not yet free: at 1.6 s the layer has dropped its records while both elements are
  // still out of the pool. Another 8.6 s makes 10.2 s and passes the 10 s of their return.
  size_t taken = 0;
  for (const auto& e : popups->Elements()) taken += !e.IsFree;
  EXPECT_EQ(taken, 2u);
  StepSeconds(8.6f);
  taken = 0;
  for (const auto& e : popups->Elements()) taken += !e.IsFree;
  EXPECT_EQ(taken, 0u);
}

TEST_F(RunInterfaceTest, TheLevelUpWaitLastsUntilTheChoiceWhileFrozen) {
  std::vector<std::shared_ptr<UpgradeInfo>> offers;
  for (const char* p : {"config/perks/ingame/Power.json", "config/perks/ingame/Armor.json"}) {
    offers.push_back(std::make_shared<UpgradeInfo>(assets.Load<PerkSetConfig>(p), nullptr));
  }
  std::vector<std::shared_ptr<IUpgradeConfig>> chosen;
  ui->OnUpgrade.Add([&](std::shared_ptr<IUpgradeConfig> u) { chosen.push_back(u); });
  engine::Time::SetTimeScale(0);
  bool done = false;
  // The coroutine gets what it needs as parameters, which are copied into its own frame. Captures
  // would stay in the lambda object and be lost if that went first. The flag is only a pointer, so
  // the bool must outlive the wait.
  auto wait = [](UIGameRoot* root, std::vector<std::shared_ptr<UpgradeInfo>> infos, bool* flag) -> engine::Routine {
    co_await root->ShowUpgradePanel(infos);
    *flag = true;
  };
  // The routine runs up to its first wait inside this call, which is why the buttons can be
  // checked below before a frame has passed.
  engine.StartRoutine(wait(ui, offers, &done));
  UIUpgradeSelection* screen = ui->UpgradeSelectionPanel();
  // Two offers: two buttons, in order, the third hidden.
  ASSERT_EQ(screen->Buttons().size(), 3u);
  EXPECT_EQ(screen->Buttons()[0]->Title(), offers[0]->Title());
  EXPECT_EQ(screen->Buttons()[1]->Title(), offers[1]->Title());
  EXPECT_FALSE(screen->Buttons()[2]->IsShown());
  // Two seconds of real time with game time frozen: the wait must end through a choice and not
  // through a timer, and the screen must go on handling frames meanwhile.
  Frames(120);
  EXPECT_FALSE(done);
  engine::Input::Script().Tap(engine::KeyCode::Alpha3);  // no third offer: nothing happens
  Frames(3);
  EXPECT_FALSE(done);
  // Key 2 stands for the second button, index 1, so the upgrade handed out must be the very object
  // held by offers[1].
  engine::Input::Script().Tap(engine::KeyCode::Alpha2);
  Frames(2);
  EXPECT_TRUE(done);
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0], offers[1]->Upgrade());
  EXPECT_FALSE(screen->IsShown());
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "closing the screen does not resume the run";
}

TEST_F(RunInterfaceTest, TheGoldOrHealthChoiceOffersTheRunsRewards) {
  UIMaxLevelUpgradeSelection* screen = ui->MaxLevelUpgradeSelectionPanel();
  // The texts are complete before the screen is first opened, and each {0} is replaced, not just
  // the first one.
  EXPECT_EQ(screen->GoldButton()->Description(), "Take 50 gold");
  EXPECT_EQ(screen->HealthButton()->Description(), "Heal 30, then 30 again");
  std::vector<std::shared_ptr<IUpgradeConfig>> chosen;
  ui->OnUpgrade.Add([&](std::shared_ptr<IUpgradeConfig> u) { chosen.push_back(u); });
  // Health is taken first, with key 2, then gold with key 1, hence the order of the checks below.
  // The second round also shows that the screen can be opened again and that its wait starts
  // afresh.
  for (engine::KeyCode key : {engine::KeyCode::Alpha2, engine::KeyCode::Alpha1}) {
    bool done = false;
    auto wait = [](UIGameRoot* root, bool* flag) -> engine::Routine {
      co_await root->ShowMaxLevelUpgradePanel();
      *flag = true;
    };
    engine.StartRoutine(wait(ui, &done));
    Frames(2);
    EXPECT_FALSE(done);
    engine::Input::Script().Tap(key);
    Frames(2);
    EXPECT_TRUE(done);
  }
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(chosen[0]->UpgradeType(), UpgradeType::Health);
  EXPECT_FLOAT_EQ(chosen[0]->Value(), 30);
  EXPECT_EQ(chosen[1]->UpgradeType(), UpgradeType::Gold);
  EXPECT_FLOAT_EQ(chosen[1]->Value(), 50);
  // The same reward objects serve every level-up of the run.
  EXPECT_EQ(chosen[1], screen->GoldReward());
}

TEST_F(RunInterfaceTest, AChestNeverGivesMoreSlotsThanItemsCanBeRaisedNorOneItemTwice) {
  UIChestPlayOut* chest = ui->ChestScreen();
  struct Case {
    std::vector<PerkCommonData> held;
    size_t maxSlots;  // the slots a chest can have with these items
    bool gold;        // every slot gives gold
  };
  // Power has 5 levels, Armor 4, Regeneration 3.
  const std::vector<Case> cases = {
      {{Held("config/perks/ingame/Power.json", 5), Held("config/perks/ingame/Regeneration.json", 3)}, 5, true},
      {{Held("config/perks/ingame/Power.json", 2), Held("config/perks/ingame/Regeneration.json", 3)}, 1, false},
      {{Held("config/perks/ingame/Power.json", 2), Held("config/perks/ingame/Armor.json", 1)}, 1, false},
      {{Held("config/perks/ingame/Power.json", 2), Held("config/perks/ingame/Armor.json", 1),
        Held("config/perks/ingame/Regeneration.json", 1), Held("config/perks/ingame/Magnet.json", 1)}, 3, false},
  };
  std::set<size_t> counts;
  for (size_t c = 0; c < cases.size(); ++c) {
    for (uint64_t seed = 1; seed <= 30; ++seed) {
      SCOPED_TRACE(testing::Message() << "case " << c << " seed " << seed);
      // Seeded before Show, so that the chest's draws can be repeated from the seed in the trace.
      // Thirty seeds give each case a spread of outcomes.
      engine::Random::InitState(seed);
      std::vector<std::shared_ptr<UpgradeInfo>> won;
      // The handler writes to this round's local list. Without the Clear, the previous round's
      // handler would still be called and write to a list that no longer exists.
      chest->OnSelectedUpgrades.Clear();
      chest->OnSelectedUpgrades.Add([&won](std::vector<std::shared_ptr<UpgradeInfo>> list) { won = list; });
      chest->Show(cases[c].held);
      EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "the screen alone does not freeze; the root does";
      PlayChestOut(chest);
      EXPECT_FALSE(chest->IsShown());
      ASSERT_FALSE(won.empty());
      EXPECT_LE(won.size(), cases[c].maxSlots);
      EXPECT_EQ(won.size() % 2, 1u) << "1, 3 or 5 slots";
      std::set<const IUpgradeConfig*> distinct;
      for (const auto& info : won) {
        // An equality, so it checks both ways: with nothing to raise each slot must be gold, and
        // with something to raise no slot may be.
        EXPECT_EQ(info->Upgrade()->UpgradeType() == UpgradeType::Gold, cases[c].gold);
        if (!cases[c].gold) distinct.insert(info->Upgrade().get());
        if (cases[c].gold) {
          EXPECT_FLOAT_EQ(info->Upgrade()->Value(), 25);
        }
      }
      if (!cases[c].gold) {
        // The set holds addresses, so an item won twice would count once and make it smaller than
        // the list.
        EXPECT_EQ(distinct.size(), won.size());
      }
      if (c == 0) counts.insert(won.size());
    }
  }
  // Every chest kind comes up for a hero with nothing left to raise.
  EXPECT_EQ(counts, (std::set<size_t>{1, 3, 5}));
}

TEST_F(RunInterfaceTest, TheRouletteStopsOnWhatTheChestGives) {
  UIChestPlayOut* chest = ui->ChestScreen();
  // The last entry is Power at its top level. It is listed like the others but cannot be raised,
  // so four entries remain for the chest to choose from.
  const std::vector<PerkCommonData> held = {
      Held("config/perks/ingame/Power.json", 1), Held("config/perks/ingame/Armor.json", 1),
      Held("config/perks/ingame/Regeneration.json", 1), Held("config/perks/ingame/Magnet.json", 1),
      Held("config/perks/ingame/Power.json", 5)};
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    engine::Random::InitState(seed);
    std::vector<std::shared_ptr<UpgradeInfo>> won;
    chest->OnSelectedUpgrades.Clear();
    chest->OnSelectedUpgrades.Add([&won](std::vector<std::shared_ptr<UpgradeInfo>> list) { won = list; });
    chest->Show(held);
    // Spinning, the slots flick through the hero's items.
    std::set<std::string> flicked;
    // Names are gathered over 40 frames, about two thirds of a second. The spin must last longer
    // than that, or the check after the loop fails.
    for (int i = 0; i < 40; ++i) {
      Frames(1);
      for (const auto& name : chest->ShownNames()) flicked.insert(name);
    }
    EXPECT_FALSE(chest->SlotsStopped());
    EXPECT_GT(flicked.size(), 1u);
    for (int guard = 0; guard < 1000 && !chest->SlotsStopped(); ++guard) Frames(1);
    ASSERT_TRUE(chest->SlotsStopped());
    // What the slots show once stopped is what the chest gives, slot by slot.
    std::vector<const void*> shown;
    for (const auto& slot : chest->Group(chest->Kind())->Perks()) {
      ASSERT_TRUE(slot->Upgrade());
      // The slot and the result reach the same object through different types, whose addresses may
      // differ within it. The cast to const void* gives the start of the complete object on both
      // sides, so equal addresses mean the same item.
      shown.push_back(dynamic_cast<const void*>(slot->Upgrade()->UpgradeData()->Set()));
      EXPECT_EQ(slot->Name(), slot->Upgrade()->Name());
    }
    // Half a second without a key: stopping alone must not hand anything out.
    Frames(30);
    EXPECT_TRUE(won.empty()) << "nothing is granted before the apply button";
    engine::Input::Script().Tap(engine::KeyCode::Space);
    Frames(2);
    ASSERT_EQ(won.size(), shown.size());
    for (size_t i = 0; i < won.size(); ++i) EXPECT_EQ(dynamic_cast<const void*>(won[i]->Upgrade().get()), shown[i]);
  }
}

TEST_F(RunInterfaceTest, AChestPickedUpWhileOneShowsWaitsItsTurnAndEachGrantsOnce) {
  std::vector<std::shared_ptr<IUpgradeConfig>> granted;
  ui->OnUpgrade.Add([&](std::shared_ptr<IUpgradeConfig> u) { granted.push_back(u); });
  UIChestPlayOut* chest = ui->ChestScreen();
  // Each chest has a single raisable item and so a single slot, which fixes both outcomes without
  // a seed: Power from the first, Armor from the second.
  const std::vector<PerkCommonData> first = {Held("config/perks/ingame/Power.json", 1)};
  const std::vector<PerkCommonData> second = {Held("config/perks/ingame/Armor.json", 1)};
  ui->ShowChestMenu(first);
  Frames(5);
  ui->ShowChestMenu(second);  // the same physics step or a later one: it must not overwrite the first
  // The count covers waiting chests only, not the one on screen. It falls to 0 as the second
  // opens, although that one is still to be played.
  EXPECT_EQ(ui->PendingChests(), 1);
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  PlayChestOut(chest);
  ASSERT_EQ(granted.size(), 1u);
  EXPECT_EQ(granted[0]->UpgradeType(), UpgradeType::HeroAttribute);
  EXPECT_EQ(std::dynamic_pointer_cast<PerkSetConfig>(granted[0])->Name(), first[0].Name());
  Frames(2);
  ASSERT_TRUE(chest->IsShown()) << "the second chest opens once the first has granted its winnings";
  EXPECT_EQ(ui->PendingChests(), 0);
  PlayChestOut(chest);
  ASSERT_EQ(granted.size(), 2u);
  EXPECT_EQ(std::dynamic_pointer_cast<PerkSetConfig>(granted[1])->Name(), second[0].Name());
  // A few spare frames would reveal a third opening or a second grant of the same winnings.
  Frames(5);
  EXPECT_FALSE(chest->IsShown());
  EXPECT_EQ(granted.size(), 2u);
}

TEST_F(RunInterfaceTest, OnlyTheScreenOnTopTakesKeys) {
  std::vector<std::shared_ptr<IUpgradeConfig>> granted;
  ui->OnUpgrade.Add([&](std::shared_ptr<IUpgradeConfig> u) { granted.push_back(u); });
  std::vector<std::shared_ptr<UpgradeInfo>> offers;
  for (const char* p : {"config/perks/ingame/Power.json", "config/perks/ingame/Armor.json"}) {
    offers.push_back(std::make_shared<UpgradeInfo>(assets.Load<PerkSetConfig>(p), nullptr));
  }
  engine.StartRoutine(ui->ShowUpgradePanel(offers));
  // A chest picked up in the same step: drawn above the level-up choice.
  ui->ShowChestMenu({});
  UIChestPlayOut* chest = ui->ChestScreen();
  // Spins the chest by hand instead of calling PlayChestOut, because the closing key matters here:
  // 1 takes the chest and would also pick the first offer below it.
  for (int guard = 0; guard < 1000 && !chest->SlotsStopped(); ++guard) Frames(1);
  EXPECT_TRUE(chest->IsTopmost());
  EXPECT_FALSE(ui->UpgradeSelectionPanel()->IsTopmost());
  engine::Input::Script().Tap(engine::KeyCode::Alpha1);
  Frames(2);
  // The chest (gold in every slot: nothing to raise) took the press; the choice below did not.
  const size_t chestSlots = granted.size();
  ASSERT_EQ(chestSlots % 2, 1u);
  for (const auto& g : granted) EXPECT_EQ(g->UpgradeType(), UpgradeType::Gold);
  EXPECT_TRUE(ui->UpgradeSelectionPanel()->IsShown()) << "one press answers one screen";
  EXPECT_TRUE(ui->UpgradeSelectionPanel()->IsTopmost());
  engine::Input::Script().Tap(engine::KeyCode::Alpha2);
  Frames(2);
  ASSERT_EQ(granted.size(), chestSlots + 1);
  EXPECT_EQ(granted.back(), offers[1]->Upgrade());
}

TEST_F(RunInterfaceTest, PauseFreezesGameTimeWhileItsBubbleRunsInRealTime) {
  UIPauseMenu* pause = ui->PauseScreen();
  EXPECT_FALSE(pause->IsShown());
  // The pause button opens it (without a hero, with an empty list).
  ui->PauseButton()->Click();
  ASSERT_TRUE(pause->IsShown());
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  pause->Hide();
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "closing it leaves the run frozen until the joystick";
  engine::Time::SetTimeScale(1);

  // The list: perks in their order, a record of no kind after them; rebuilt at every opening.
  const std::vector<PerkCommonData> perks = {PerkCommonData(nullptr, "", "Gold", "", 0),
                                             Held("config/perks/ingame/Power.json", 2),
                                             Held("config/perks/ingame/Armor.json", 1)};
  // Two rounds show that entries do not pile up from one opening to the next. The record without
  // perk data stands first in the input but must come last, giving Power, Armor, Gold.
  for (int opening = 0; opening < 2; ++opening) {
    pause->Show(perks);
    Frames(1);
    std::vector<std::string> names;
    for (PerkInfo* item : pause->Entries()) names.push_back(item->Name());
    EXPECT_EQ(names, (std::vector<std::string>{perks[1].Name(), perks[2].Name(), "Gold"}));
    pause->Hide();
    Frames(1);
    EXPECT_TRUE(pause->Entries().empty());
  }

  // Frozen: game time stands still, the description bubble's real-time sequence goes on.
  pause->Show(perks);
  Frames(1);
  // Compared exactly at the end, without a tolerance: frozen game time must not move at all,
  // however many frames pass.
  const double gameTime = engine::Time::GameTimeDouble();
  PerksDescription* bubble = pause->DescriptionPopup();
  pause->Entries()[0]->Button()->Click();
  Frames(2);
  EXPECT_EQ(bubble->Text(), pause->Entries()[0]->Description());
  EXPECT_TRUE(bubble->IsRunning());
  pause->Entries()[1]->Button()->Click();  // a second item restarts the bubble
  Frames(2);
  EXPECT_EQ(bubble->Text(), pause->Entries()[1]->Description());
  // The scene sets the bubble's delay before it goes down to 2 s. Counted from the second click,
  // these 2.5 s must cover that delay and the rest of its sequence.
  Frames(150);  // 2.5 s of real time
  EXPECT_FALSE(bubble->IsRunning());
  EXPECT_EQ(engine::Time::GameTimeDouble(), gameTime);
  // Escape closes it, when it is on top.
  engine::Input::Script().Tap(engine::KeyCode::Escape);
  Frames(2);
  EXPECT_FALSE(pause->IsShown());
  // With the run on, Escape opens it again; not while a choice is up.
  engine::Time::SetTimeScale(1);
  engine::Input::Script().Tap(engine::KeyCode::Escape);
  Frames(2);
  EXPECT_TRUE(pause->IsShown());
  pause->Hide();
  engine.StartRoutine(ui->ShowMaxLevelUpgradePanel());
  // With the choice open, neither a direct request nor the loss of focus may put the pause screen
  // over it; the request reports this by returning false.
  EXPECT_FALSE(ui->ShowPauseScreen());
  ui->OnApplicationFocus(false);
  EXPECT_FALSE(pause->IsShown());
}

TEST_F(RunInterfaceTest, TheSpawnPanelsAmountStaysWithinItsSteps) {
  SpawnPanel* panel = ui->GetSpawnPanel();
  std::vector<std::pair<int, int>> spawned;
  ui->OnSpawn.Add([&](int at, int amount) { spawned.emplace_back(at, amount); });
  // More clicks than there are steps below: at the lowest amount, 10, minus has no further effect.
  // One plus then leads to 50, the amount the next spawn reports.
  for (int i = 0; i < 3; ++i) panel->MinusButton()->Click();
  EXPECT_EQ(panel->Amount(), 10);
  panel->PlusButton()->Click();
  panel->SpawnButtons()[2]->Click();
  // Runs past the upper end in the same way and must stay at 10000 instead of wrapping round or
  // leaving the list of steps.
  for (int i = 0; i < 20; ++i) panel->PlusButton()->Click();
  EXPECT_EQ(panel->Amount(), 10000);
  panel->SpawnButtons()[0]->Click();
  EXPECT_EQ(spawned, (std::vector<std::pair<int, int>>{{2, 50}, {0, 10000}}));
  // The total adds up amounts, not clicks: 50 + 10000 from two spawns.
  EXPECT_EQ(panel->SpawnedCount(), 10050);
}

}  // namespace
