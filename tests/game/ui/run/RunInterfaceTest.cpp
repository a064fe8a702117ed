// The run interface's stand-in screens, loaded from a small scene file: the
// heads-up texts, the floating numbers, the waits of the level-up screens
// (which must end while the run is frozen), the keyboard choice, and the
// chest's decision of what each slot gives.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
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
#include "game/foundation/FoundationRegistration.h"
#include "game/foundation/PoolManager.h"
#include "game/ui/run/RunUIRegistration.h"
#include "game/ui/run/UIGameRoot.h"
#include "support/EngineFixture.h"

namespace {

using engine::Json;

Json Rect(std::vector<float> anchorMin = {0, 0}, std::vector<float> anchorMax = {1, 1}) {
  return {{"$type", "RectTransform"}, {"anchorMin", anchorMin}, {"anchorMax", anchorMax}, {"sizeDelta", {0, 0}}};
}
Json Label(const std::string& name, const std::string& text = "") {
  return {{"name", name}, {"components", {Rect(), {{"$type", "Text"}, {"text", text}}}}};
}
Json Bar(const std::string& name, const std::string& path) {
  return {{"name", name},
          {"components", {Rect(), {{"$type", "Slider"}, {"fillRect", path + "/Fill"}, {"interactable", false}}}},
          {"children", {{{"name", "Fill"}, {"components", {Rect(), {{"$type", "Image"}}}}}, Label("Value")}}};
}
Json Offer(const std::string& name, const std::string& path, const std::string& description = "") {
  return {{"name", name},
          {"components",
           {Rect({0.5f, 0.5f}, {0.5f, 0.5f}), {{"$type", "Image"}}, {{"$type", "Button"}},
            {{"$type", "UIPerkUpgradeButton"}, {"_title", path + "/Title"}, {"_description", path + "/Description"},
             {"_levelNumber", path + "/Level"}, {"_button", path}}}},
          {"children", {Label("Title"), Label("Description", description), Label("Level")}}};
}

class RunInterfaceTest : public test::EngineFixture {
 protected:
  RunInterfaceTest() {
    engine::RegisterRenderTypes();
    engine::RegisterUITypes();
    RegisterFoundationTypes();
    RegisterConfigTypes();
    RegisterRunUITypes();
    engine::Input::Reset();
    engine::Time::SetTimeScale(1);
    engine::Screen::SetSize(1280, 720);
    static std::atomic<int> counter{0};
    root = std::filesystem::temp_directory_path() /
           ("hf-run-ui-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(root);
    assets.SetRoots({root.string(), test::ContentDir()});
    engine.Scenes().SetBuilder(&assets);
    WriteScene();
    engine.Scenes().SetBuildList({{"Run", "Run.json"}});
    EXPECT_TRUE(engine.Scenes().LoadScene("Run"));
    Frames(1);
    for (const auto& e : log.Errors()) ADD_FAILURE() << e;
    ui = engine.FindObjectOfType<UIGameRoot>();
    pool = engine.FindObjectOfType<PoolManager>();
    engine::LoadReport ignored;  // the screens read only the rules; the rest of a game is not needed here
    config = assets.Load<GameConfig>("game.json", ignored);
    ui->Init(config, pool, nullptr);
  }
  ~RunInterfaceTest() override {
    engine::Time::SetTimeScale(1);
    engine::Input::Reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::Input::BeginFrame();
      Step();
    }
  }

  void WriteScene() {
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
              {"_damgePopUpPrefab", "UI/Popups/PopUp"}, {"_popUpsParent", "UI/Popups"}}}},
           {"children",
            {{{"name", "HUD"},
              {"components",
               {Rect(), {{"$type", "UIPlayerPanel"}, {"_hpSlider", "UI/HUD/HP"}, {"_xpSlider", "UI/HUD/XP"},
                         {"_hpValue", "UI/HUD/HP/Value"}, {"_xpValue", "UI/HUD/XP/Value"},
                         {"_softValue", "UI/HUD/Gold"}, {"_levelValue", "UI/HUD/Level"}}}},
              {"children", {Bar("HP", "UI/HUD/HP"), Bar("XP", "UI/HUD/XP"), Label("Gold"), Label("Level")}}},
             {{"name", "Popups"},
              {"components", {Rect()}},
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
                                       {"_slotObjects", {"UI/Chest/S0", "UI/Chest/S1", "UI/Chest/S2", "UI/Chest/S3", "UI/Chest/S4"}}}}},
              {"children", {Label("S0"), Label("S1"), Label("S2"), Label("S3"), Label("S4")}}}}}},
          // After the interface: the pool must go first (scenes end from their last root), as its
          // manager still reaches the floating numbers' pool under the interface when it ends.
          {{"name", "Pool"}, {"components", {{{"$type", "PoolManager"}}}}}}}};
    std::ofstream(root / "Run.json") << scene.dump();
    std::ofstream(root / "rules.json") << R"({"$type": "BasicGameRulesConfig", "_maxLevelGoldReward": 50,
      "_maxLevelHealthReward": 30, "_chestGoldPerkValue": 25})";
    std::ofstream(root / "game.json") << R"({"$type": "GameConfig", "_basicGameRules": "rules.json",
      "_weapons": ["config/weapons/Bow.json"]})";
  }

  // A perk set of the game's content at an owned level, as the hero lists it.
  PerkCommonData Held(const std::string& path, int level) {
    auto set = assets.Load<PerkSetConfig>(path);
    auto data = std::make_shared<PerkUpgradeData>(set);
    data->SetLevel(level);
    return PerkCommonData(data, "", set->Name(), "", level);
  }

  std::filesystem::path root;
  engine::AssetDatabase assets;
  engine::LogCapture log;
  UIGameRoot* ui = nullptr;
  PoolManager* pool = nullptr;
  std::shared_ptr<GameConfig> config;
};

TEST_F(RunInterfaceTest, HeadsUpTextsRoundAndTruncateAsThePlayerReadsThem) {
  ui->SetHP(0.5f, 49.6f, 100);
  EXPECT_EQ(ui->PlayerPanel()->HPValue(), "50 / 100");
  EXPECT_FLOAT_EQ(ui->PlayerPanel()->HpSlider()->GetValue(), 0.5f);
  ui->SetHP(1, 112.5f, 112.5f);
  EXPECT_EQ(ui->PlayerPanel()->HPValue(), "113 / 112.5");
  ui->SetXP(0.25f, 10.9f, 40);
  EXPECT_EQ(ui->PlayerPanel()->XPValue(), "10 / 40");
  ui->SetLevel(7);
  ui->SetSoftMoney(125);
  EXPECT_EQ(ui->PlayerPanel()->LevelValue(), "7");
  EXPECT_EQ(ui->PlayerPanel()->SoftValue(), "125");
}

TEST_F(RunInterfaceTest, FloatingNumbersShowTheWholePartAndLeaveInGameTime) {
  PoolController* popups = pool->Pools.at("PopUp");
  auto shown = [&] {
    std::vector<std::string> out;
    for (const auto& e : popups->Elements()) {
      if (!e.IsFree && e.Instanse->IsActiveSelf()) out.push_back(e.Instanse->GetComponent<UITextPopup>()->Text());
    }
    return out;
  };
  for (float v : {0.7f, -0.9f, 12.9f, -3.2f}) ui->ShowDamage({0, 0, 0}, v, engine::Color::White());
  EXPECT_EQ(shown(), (std::vector<std::string>{"12", "-3"}));
  // Frozen, nothing leaves; then hidden after 1.5 s and back in the pool after 10 s.
  engine::Time::SetTimeScale(0);
  Frames(200);
  EXPECT_EQ(shown().size(), 2u);
  engine::Time::SetTimeScale(1);
  StepSeconds(1.6f);
  EXPECT_TRUE(shown().empty());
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
  auto wait = [](UIGameRoot* root, std::vector<std::shared_ptr<UpgradeInfo>> infos, bool* flag) -> engine::Routine {
    co_await root->ShowUpgradePanel(infos);
    *flag = true;
  };
  engine.StartRoutine(wait(ui, offers, &done));
  UIUpgradeSelection* screen = ui->UpgradeSelectionPanel();
  // Two offers: two buttons, in order, the third hidden.
  ASSERT_EQ(screen->Buttons().size(), 3u);
  EXPECT_EQ(screen->Buttons()[0]->Title(), offers[0]->Title());
  EXPECT_EQ(screen->Buttons()[1]->Title(), offers[1]->Title());
  EXPECT_FALSE(screen->Buttons()[2]->IsShown());
  Frames(120);
  EXPECT_FALSE(done);
  engine::Input::Script().Tap(engine::KeyCode::Alpha3);  // no third offer: nothing happens
  Frames(3);
  EXPECT_FALSE(done);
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
  EXPECT_EQ(screen->GoldButton()->Description(), "Take 50 gold");
  EXPECT_EQ(screen->HealthButton()->Description(), "Heal 30, then 30 again");
  std::vector<std::shared_ptr<IUpgradeConfig>> chosen;
  ui->OnUpgrade.Add([&](std::shared_ptr<IUpgradeConfig> u) { chosen.push_back(u); });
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
      engine::Random::InitState(seed);
      std::vector<std::shared_ptr<UpgradeInfo>> won;
      chest->OnSelectedUpgrades.Clear();
      chest->OnSelectedUpgrades.Add([&won](std::vector<std::shared_ptr<UpgradeInfo>> list) { won = list; });
      chest->Show(cases[c].held);
      EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "the screen alone does not freeze; the root does";
      engine::Input::Script().Tap(engine::KeyCode::Return);
      Frames(2);
      EXPECT_FALSE(chest->IsShown());
      ASSERT_FALSE(won.empty());
      EXPECT_LE(won.size(), cases[c].maxSlots);
      EXPECT_EQ(won.size() % 2, 1u) << "1, 3 or 5 slots";
      std::set<const IUpgradeConfig*> distinct;
      for (const auto& info : won) {
        EXPECT_EQ(info->Upgrade()->UpgradeType() == UpgradeType::Gold, cases[c].gold);
        if (!cases[c].gold) distinct.insert(info->Upgrade().get());
        if (cases[c].gold) {
          EXPECT_FLOAT_EQ(info->Upgrade()->Value(), 25);
        }
      }
      if (!cases[c].gold) {
        EXPECT_EQ(distinct.size(), won.size());
      }
      if (c == 0) counts.insert(won.size());
    }
  }
  // Every chest kind comes up for a hero with nothing left to raise.
  EXPECT_EQ(counts, (std::set<size_t>{1, 3, 5}));
}

}  // namespace
