// The hero's run state: experience thresholds and level-ups, regeneration
// once a second of game time, damage and death, weapons and perks held and
// the attributes they give, and the facing.

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "HeroFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/MagnetCollider.h"
#include "game/config/PerkSetConfig.h"
#include "game/config/WeaponSetConfig.h"
#include "game/hero/TimedDestroy.h"
#include "game/weapons/WeaponController.h"

namespace {

using engine::Vector3;

// Tests make a hero with MakeHero, step one frame so that it starts, then attach listeners and
// drive it through its state, damage, items or input. Comparing the recorded events with the final
// values shows both what changed and what was announced. Unless a test overrides them, the hero
// has 100 HP and the Bow as its first weapon.
class PlayerTest : public test::HeroFixture {
 protected:
  // Level-up flashes the hero has made (each removes itself later).
  static int Effects(Player* hero) {
    // A flash whose destruction has been requested can still hang under the hero until the engine
    // removes it, so such children are left out of the count.
    int n = 0;
    for (engine::Transform* child : hero->GetTransform()->Children()) {
      if (child->GetGameObject()->GetComponent<TimedDestroy>() && !child->GetGameObject()->IsDestroyRequested()) ++n;
    }
    return n;
  }
};

struct XpCase {
  const char* name;
  std::vector<float> gains;  // added one by one, as crystals do
  int level;
  float xp;
  // Old level, new level, and the XP as it was set, before any threshold was taken off.
  std::vector<std::tuple<int, int, float>> levelUps;
  // Filled by gains that stay below the need; in these cases a gain that levels the hero raises
  // the level-up event instead.
  std::vector<float> xpChanges;
};

void PrintTo(const XpCase& c, std::ostream* os) { *os << c.name; }

class PlayerXpTest : public PlayerTest, public ::testing::WithParamInterface<XpCase> {};

TEST_P(PlayerXpTest, ThresholdsAreTakenOffLevelByLevel) {
  const XpCase& c = GetParam();
  Player* hero = MakeHero();
  // MakeHero returns null when its template does not load, so stop here rather than crash below.
  ASSERT_NE(hero, nullptr);
  Frame();
  std::vector<std::tuple<int, int, float>> levelUps;
  std::vector<float> xpChanges;
  hero->OnLevelUp.Add([&](int from, int to, float xp) { levelUps.emplace_back(from, to, xp); });
  hero->OnXpChange.Add([&](float xp) { xpChanges.push_back(xp); });

  // The remainder left by the previous level-up is carried into the next gain. A single gain of 65
  // passes 10, 20 and 30, leaving 5 at level 4.
  for (float gain : c.gains) hero->State().SetXp(hero->State().Xp() + gain);

  EXPECT_EQ(hero->Level(), c.level);
  EXPECT_FLOAT_EQ(hero->XP(), c.xp);
  EXPECT_EQ(levelUps, c.levelUps);
  EXPECT_EQ(xpChanges, c.xpChanges);
  // Flashes count levels, not events: the gain of 65 raises one event but makes three flashes. No
  // frame runs between the gains and this count, so none has expired yet.
  EXPECT_EQ(Effects(hero), c.level - 1) << "one level-up flash per level gained";
}

// The list is 10, 20, 30: the need at level n is entry n - 1, the last one past the end.
INSTANTIATE_TEST_SUITE_P(
    Hero, PlayerXpTest,
    ::testing::Values(XpCase{"JustBelowTheNeed", {9.5f}, 1, 9.5f, {}, {9.5f}},
                      XpCase{"ExactlyTheNeed", {10}, 2, 0, {{1, 2, 10.0f}}, {}},
                      XpCase{"ThreeThresholdsAtOnce", {65}, 4, 5, {{1, 4, 65.0f}}, {}},
                      XpCase{"PastTheEndOfTheList",
                             {10, 20, 30, 30, 35},
                             6,
                             5,
                             {{1, 2, 10.0f}, {2, 3, 20.0f}, {3, 4, 30.0f}, {4, 5, 30.0f}, {5, 6, 35.0f}},
                             {}},
                      XpCase{"BelowTheNeedAfterALevelUp", {10, 19}, 2, 19, {{1, 2, 10.0f}}, {19.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, MaxXpIsTheNeedOfTheCurrentLevel) {
  Player* hero = MakeHero();
  Frame();
  EXPECT_FLOAT_EQ(hero->MaxXP(), 10);
  // The sum of 90 is used up exactly by four thresholds, ending at level 5 with nothing left. That
  // level lies past the list's three entries, so its need is the last one, 30.
  hero->State().SetXp(10 + 20 + 30 + 30);
  EXPECT_EQ(hero->Level(), 5);
  EXPECT_FLOAT_EQ(hero->MaxXP(), 30);
}

struct RegenCase {
  const char* name;
  float regeneration;
  // May lie above the maximum of 100, as after a health pack.
  float startHp;
  float hpAfterTick;
  std::vector<float> healed;
};

void PrintTo(const RegenCase& c, std::ostream* os) { *os << c.name; }

class PlayerRegenTest : public PlayerTest, public ::testing::WithParamInterface<RegenCase> {};

TEST_P(PlayerRegenTest, OneTickASecondOfGameTime) {
  const RegenCase& c = GetParam();
  Player* hero = MakeHero({{"_hpRegenirationBase", c.regeneration}});
  Frame();
  // Set before the listeners are attached, so this write is not counted as a tick.
  hero->State().SetHp(c.startHp);
  int hpChanges = 0;
  std::vector<float> healed;
  hero->OnHpChange.Add([&](float) { ++hpChanges; });
  hero->OnHealed.Add([&](float v) { healed.push_back(v); });

  // Stopping half-way between two ticks keeps the count clear of frame rounding: one tick by 1.5
  // seconds, three by 3.5.
  StepSeconds(1.5f);
  EXPECT_FLOAT_EQ(hero->HP(), c.hpAfterTick);
  EXPECT_EQ(hpChanges, 1);
  EXPECT_EQ(healed, c.healed);

  // Every further second writes HP again, heard even when nothing changes.
  StepSeconds(2.0f);
  EXPECT_EQ(hpChanges, 3);
  EXPECT_EQ(healed, c.healed) << "at the maximum nothing more is healed";

  // Frozen, the clock of regeneration stands still.
  engine::Time::SetTimeScale(0);
  Frame(180);
  EXPECT_EQ(hpChanges, 3);
}

// At 99.8 a tick of 0.5 would reach 100.3; HP stops at 100 but the event still reports 0.5. From
// 130 the tick brings HP down to 100 and reports 0.5 as well, while with no regeneration the same
// drop reports no healing.
INSTANTIATE_TEST_SUITE_P(Hero, PlayerRegenTest,
                         ::testing::Values(RegenCase{"NoRegenerationBelowMaximum", 0, 90, 90, {}},
                                           RegenCase{"LastBitReportsTheFullAmount", 0.5f, 99.8f, 100, {0.5f}},
                                           RegenCase{"HealthPackSurplusIsTakenBack", 0.5f, 130, 100, {0.5f}},
                                           RegenCase{"SurplusTakenBackWithoutRegeneration", 0, 130, 100, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, DamageToExactlyZeroKillsOnceAndLaterDamageIsIgnored) {
  Player* hero = MakeHero();
  Frame();
  engine::Collider* trigger = nullptr;
  // The hero carries a solid collider and a trigger; the trigger is the one that death switches
  // off.
  for (auto* c : hero->GetGameObject()->GetComponents<engine::Collider>()) {
    if (c->IsTrigger()) trigger = c;
  }
  ASSERT_NE(trigger, nullptr);
  int deaths = 0;
  std::vector<float> hps;
  hero->OnDeath.Add([&] { ++deaths; });
  hero->OnHpChange.Add([&](float hp) { hps.push_back(hp); });

  hero->SetupInput(nullptr);
  // The key is held to the end of the test, so a dead hero that still listened to input would walk
  // away from where it fell.
  engine::Input::Script().Press(engine::KeyCode::RightArrow);
  Frame(3);
  ASSERT_GT(glm::length(hero->GetComponent<engine::Rigidbody>()->GetVelocity()), 1) << "walking when it falls";
  hero->TakeDamage(60);
  EXPECT_FALSE(hero->IsDead());
  // 100 - 60 - 40 is exactly 0, which already counts as dead.
  hero->TakeDamage(40);
  EXPECT_TRUE(hero->IsDead());
  EXPECT_EQ(deaths, 1);
  EXPECT_FALSE(trigger->IsEnabled()) << "no more pick-ups or enemy hits";
  const Vector3 fell = hero->GetTransform()->GetPosition();

  hero->TakeDamage(10);
  // Healing by 0 still writes HP, which accounts for the third entry in the list; the damage just
  // before it adds none.
  hero->Heal(0);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(hps, (std::vector<float>{40, 0, 0})) << "the dead hero's HP stays; only the heal wrote it";
  // Long enough for two regeneration ticks, each of which would add an entry to the list.
  StepSeconds(2);
  EXPECT_EQ(hps.size(), 3u) << "no regeneration once dead";
  EXPECT_NEAR(glm::length(hero->GetTransform()->GetPosition() - fell), 0, 1e-4f) << "the dead hero stays where it fell";
}

TEST_F(PlayerTest, DamageMayTakeHpBelowZeroAndHealStopsAtTheMaximum) {
  Player* hero = MakeHero();
  Frame();
  hero->Heal(50);
  EXPECT_FLOAT_EQ(hero->HP(), 100);
  hero->TakeDamage(30);
  hero->Heal(10);
  EXPECT_FLOAT_EQ(hero->HP(), 80);
  // From 80 this leaves -15: damage does not clamp at zero, so readers of HP must cope with
  // negative values.
  hero->TakeDamage(95);
  EXPECT_FLOAT_EQ(hero->HP(), -15);
  EXPECT_TRUE(hero->IsDead());
}

TEST_F(PlayerTest, GoldIsBoostedAndTruncated) {
  Player* hero = MakeHero({{"_goldBoosMod", 1.3f}});
  Frame();
  hero->AddCurrency(5);
  // 5 x 1.3 = 6.5 is cut to 6, where rounding up would give 7; the next coin is worth 1.3 and
  // brings the total to 7.
  EXPECT_EQ(hero->SoftCurrency(), 6);
  hero->AddCurrency(1);
  EXPECT_EQ(hero->SoftCurrency(), 7);
}

TEST_F(PlayerTest, HeldWeaponsAndPerksLevelUpAndTheirAttributesApply) {
  auto bow = Load<WeaponSetConfig>("config/weapons/Bow.json");
  auto aura = Load<WeaponSetConfig>("config/weapons/DeathAura.json");
  auto magnet = Load<PerkSetConfig>("config/perks/ingame/Magnet.json");
  auto power = Load<PerkSetConfig>("config/perks/ingame/Power.json");
  auto toughness = Load<PerkSetConfig>("config/perks/global/Toughness.json");
  Player* hero = MakeHero();
  // A global perk bought in the store raises the maximum, not the HP the run starts with.
  hero->Setup(nullptr, nullptr, nullptr, {std::make_shared<PerkUpgradeData>(toughness)});
  Frame();
  // Configurations are indexed from 0, so level n is entry n - 1; here level 1.
  const float toughnessBonus = toughness->PerksConfigs()[0]->UpgradeData().MaxHealthBase();
  EXPECT_FLOAT_EQ(hero->MaxHP(), 100 + toughnessBonus);
  EXPECT_FLOAT_EQ(hero->HP(), 100);
  ASSERT_EQ(hero->WeaponControllers().size(), 1u) << "the default weapon";

  // The hero already holds the Bow, so adding it again raises its level to 2 instead of adding a
  // second controller. The repeated magnet below works the same way.
  hero->AddWeapon(bow);
  hero->AddWeapon(aura);
  hero->AddPerk(magnet);
  hero->AddPerk(power);
  hero->AddPerk(magnet);

  ASSERT_EQ(hero->WeaponControllers().size(), 2u);
  EXPECT_EQ(hero->WeaponControllers()[0]->Level(), 2);
  EXPECT_EQ(hero->WeaponControllers()[1]->Level(), 1);
  ASSERT_EQ(hero->HeroPerks().size(), 2u);
  EXPECT_EQ(hero->HeroPerks()[0]->Level(), 2);

  // The magnet's scale is its base (2) times the radius modifier of the
  // configuration plus the held level's bonus.
  const float magnetBonus = magnet->PerksConfigs()[1]->UpgradeData().MagnetRadiusMod();
  // Only the entry of the held level counts: the bonus of level 2 replaces that of level 1 and is
  // not added to it.
  EXPECT_NEAR(hero->Magnet()->GetTransform()->GetLocalScale().x, 2 * (1 + magnetBonus), 1e-5f);
  // The weapons take the power perk's bonus: (base + level damage) x multipliers.
  const AttributesData& bonus = power->PerksConfigs()[0]->UpgradeData();
  const BaseWeaponConfig* bowLevel = hero->WeaponControllers()[0]->CurrentUpgrade();
  // Compared by address, so the hero must be using the very configuration loaded above, not an
  // equal copy.
  EXPECT_EQ(bowLevel, bow->WeaponsUpgrades()[1].Get());
  EXPECT_FLOAT_EQ(hero->WeaponControllers()[0]->Data().WeaponDamage(),
                  (3 + bonus.DamageBase() + bowLevel->WeaponDamage()) * (1 + bonus.DamageMod()) *
                      bowLevel->WeaponDamageMod());

  // Perks come before weapons, each group in the order first gained. The global Toughness perk is
  // not listed.
  const std::vector<PerkCommonData> held = hero->GetCollectedPerks();
  ASSERT_EQ(held.size(), 4u);
  EXPECT_EQ(held[0].Name(), magnet->Name());
  EXPECT_EQ(held[0].Level(), 2);
  EXPECT_EQ(held[1].Name(), power->Name());
  EXPECT_EQ(held[2].Name(), bow->Name());
  EXPECT_EQ(held[2].Icon(), bowLevel->WeaponIcon());
  EXPECT_EQ(held[3].Name(), aura->Name());
  EXPECT_EQ(hero->GetAvailableUpgradesInfo().size(), 4u);
}

TEST_F(PlayerTest, FacingFollowsTheSidewaysInput) {
  Player* hero = MakeHero();
  Frame();
  engine::Transform* visual = hero->GetTransform()->Find("Visual");
  struct Step {
    engine::KeyCode key;
    float scaleX;
  };
  // The pictures face left; right mirrors them; no sideways input keeps the last facing.
  const Step steps[] = {{engine::KeyCode::RightArrow, -1.5f},
                        {engine::KeyCode::UpArrow, -1.5f},
                        {engine::KeyCode::LeftArrow, 1.5f},
                        {engine::KeyCode::None, 1.5f}};
  hero->SetupInput(nullptr);
  for (const Step& s : steps) {
    if (s.key != engine::KeyCode::None) engine::Input::Script().Press(s.key);
    Frame(3);
    EXPECT_FLOAT_EQ(visual->GetLocalScale().x, s.scaleX) << engine::KeyCodeName(s.key);
    EXPECT_FLOAT_EQ(visual->GetLocalScale().y, 1.5f);
    if (s.key != engine::KeyCode::None) engine::Input::Script().Release(s.key);
    // A frame with the key up separates the steps, so two keys are never held together.
    Frame();
  }
}

}  // namespace
