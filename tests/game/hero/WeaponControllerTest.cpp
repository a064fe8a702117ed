// The weapon cycle the hero drives every frame: charges, shot delay and
// reload on game time, the numbers a level gives with the hero's
// attributes, and the default weapon striking the enemies nearby (target
// dummies here: the hero's tests stand below the arena).

#include <gtest/gtest.h>

#include <vector>

#include "HeroFixture.h"
#include "engine/core/Random.h"
#include "game/combat/NeariestColliders.h"
#include "game/config/WeaponSetConfig.h"
#include "game/foundation/PoolManager.h"
#include "game/weapons/ChargeInfo.h"
#include "game/weapons/TargetDummy.h"
#include "game/weapons/WeaponController.h"

namespace {

using engine::Vector3;

// A weapon level that notes every charge it is asked to fire.
class RecordingWeaponLevel : public BaseWeaponConfig {
 public:
  struct Shot {
    int chargeNumber;
    float time;
  };
  static std::vector<Shot>& Shots() {
    static std::vector<Shot> shots;
    return shots;
  }
  ::WeaponType WeaponType() const override { return ::WeaponType::ProjectileShot; }
  void FireCharge(ChargeInfo& info) override { Shots().push_back({info.ChargeNumber, engine::Time::GameTime()}); }
};

class WeaponControllerTest : public test::HeroFixture {
 protected:
  WeaponControllerTest() {
    engine::TypeRegistry::Instance().RegisterAsset<RecordingWeaponLevel>("RecordingWeaponLevel");
    RecordingWeaponLevel::Shots().clear();
  }

  // A weapon set of recording levels, each {damage, damage mod, reload, charges, shot delay}.
  std::string RecordingWeapon(const std::vector<std::vector<float>>& levels) {
    const std::string n = std::to_string(++_weapons);
    engine::Json set = {{"$type", "WeaponSetConfig"}, {"_id", 7}, {"_name", "Test"}};
    for (size_t i = 0; i < levels.size(); ++i) {
      const auto& l = levels[i];
      const std::string path = "config/w" + n + "_" + std::to_string(i) + ".json";
      Write(path, engine::Json{{"$type", "RecordingWeaponLevel"}, {"_weaponDamage", l[0]}, {"_weaponDamageMod", l[1]},
                               {"_reloadTime", l[2]}, {"_charges", static_cast<int>(l[3])}, {"_shotDelay", l[4]}}
                      .dump());
      set["_weapons"].push_back(path);
    }
    Write("config/w" + n + ".json", set.dump());
    return "config/w" + n + ".json";
  }

  static std::vector<int> ChargeNumbers() {
    std::vector<int> out;
    for (const auto& s : RecordingWeaponLevel::Shots()) out.push_back(s.chargeNumber);
    return out;
  }

  int _weapons = 0;
};

TEST_F(WeaponControllerTest, WithoutAShotDelayTheVolleyFiresInOneFrameThenReloads) {
  Player* hero = MakeHero({}, RecordingWeapon({{1, 1, 1, 3, 0}}));
  Frame();  // the weapon is added, its reload ended: this frame fires nothing
  EXPECT_TRUE(RecordingWeaponLevel::Shots().empty());
  Frame();
  EXPECT_EQ(ChargeNumbers(), (std::vector<int>{0, 1, 2}));
  WeaponController* weapon = hero->WeaponControllers()[0];
  EXPECT_TRUE(weapon->IsReloading);
  const float reloadEnd = weapon->ReloadTime;
  StepSeconds(0.95f);
  EXPECT_EQ(RecordingWeaponLevel::Shots().size(), 3u);
  StepSeconds(0.1f);
  ASSERT_EQ(RecordingWeaponLevel::Shots().size(), 6u);
  EXPECT_GT(RecordingWeaponLevel::Shots()[3].time, reloadEnd);
}

TEST_F(WeaponControllerTest, AShotDelayFiresOneChargePerDelayAfterTwoDelays) {
  Player* hero = MakeHero({}, RecordingWeapon({{1, 1, 1, 2, 0.2f}}));
  Frame();
  const float t = engine::Time::GameTime();  // the reload ended here
  StepSeconds(2.5f);
  const auto& shots = RecordingWeaponLevel::Shots();
  ASSERT_GE(shots.size(), 4u);
  const float frame = 1.0f / 60 + 1e-4f;
  // t + 0.4 and t + 0.6, a reload until t + 1.6, then the same again; each
  // wait ends in the first frame past it, so later shots lag by a few frames.
  const float expected[] = {0.4f, 0.6f, 2.0f, 2.2f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_GE(shots[i].time - t, expected[i] - 1e-4f) << i;
    EXPECT_LE(shots[i].time - t, expected[i] + (i < 2 ? 2 : 4) * frame) << i;
  }
  EXPECT_EQ(ChargeNumbers()[0], 0);
  EXPECT_EQ(ChargeNumbers()[1], 1);
  (void)hero;
}

TEST_F(WeaponControllerTest, AFrameSpanningSeveralShotDelaysFiresEachChargeDueAndSaysSo) {
  Player* hero = MakeHero({}, RecordingWeapon({{1, 1, 1, 3, 0.2f}}));
  Frame();
  WeaponController* weapon = hero->WeaponControllers()[0];
  RecordingWeaponLevel::Shots().clear();
  engine::LogCapture log;
  // The next charge was due 2.5 delays ago, as after a long hitch.
  weapon->ShotDelayTime = engine::Time::GameTime() - 0.5f;
  weapon->Process();
  EXPECT_EQ(ChargeNumbers(), (std::vector<int>{0, 1}));
  EXPECT_TRUE(log.Contains("weapon Test: one frame spanned 2 shot delays"));
  // Far behind with one charge left: it fires that one and reloads.
  weapon->ShotDelayTime = engine::Time::GameTime() - 10;
  weapon->Process();
  EXPECT_EQ(ChargeNumbers(), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(weapon->IsReloading);
}

TEST_F(WeaponControllerTest, NoChargesFiresNothingAndReloadsOverAndOver) {
  Player* hero = MakeHero({}, RecordingWeapon({{1, 1, 0.5f, 0, 0}}));
  int reloads = 0;
  bool wasReloading = false;
  for (int i = 0; i < 150; ++i) {
    Frame();
    const bool reloading = hero->WeaponControllers()[0]->IsReloading;
    reloads += reloading && !wasReloading;
    wasReloading = reloading;
  }
  EXPECT_TRUE(RecordingWeaponLevel::Shots().empty());
  EXPECT_GE(reloads, 4);
}

TEST_F(WeaponControllerTest, LevelNumbersTakeTheHerosAttributes) {
  // Damage base 3 and multiplier 1 with a level of damage 1 and multiplier 2
  // hit for 8; a cooldown modifier of 0.5 halves the reload, not the delay.
  Player* hero = MakeHero({{"_cooldownMod", 0.5f}, {"_additionalChargesBase", 2}},
                          RecordingWeapon({{1, 2, 3, 1, 0.3f}, {2, 1, 4, 2, 0.1f}}));
  Frame();
  WeaponController* weapon = hero->WeaponControllers()[0];
  EXPECT_FLOAT_EQ(weapon->Data().WeaponDamage(), 8);
  EXPECT_FLOAT_EQ(weapon->Data().ReloadTime(), 1.5f);
  EXPECT_FLOAT_EQ(weapon->Data().ShotDelay(), 0.3f);
  EXPECT_EQ(weapon->Data().Charges(), 3);
  EXPECT_EQ(weapon->CurrentCharge, 3);

  // Past the last level the last configuration stays in force.
  hero->AddWeapon(weapon->UpgradeData()->WeaponSet());
  hero->AddWeapon(weapon->UpgradeData()->WeaponSet());
  EXPECT_EQ(weapon->Level(), 3);
  EXPECT_EQ(weapon->CurrentUpgrade(), weapon->UpgradeData()->WeaponSet()->WeaponsUpgrades()[1].Get());
  EXPECT_FLOAT_EQ(weapon->Data().WeaponDamage(), 5);
  EXPECT_EQ(weapon->CurrentCharge, 4) << "a level-up ends the reload with full charges";
}

TEST_F(WeaponControllerTest, EachKindSearchesForEnemiesAsFarAsItReaches) {
  struct Case {
    const char* weapon;
    float radius;
  };
  // A projectile weapon 20 units; an area its radius; a throw its spawn radius.
  const Case cases[] = {{"config/weapons/Bow.json", 20}, {"config/weapons/Molotov.json", 8}};
  for (const Case& c : cases) {
    Player* hero = MakeHero({}, c.weapon);
    Frame();
    EXPECT_FLOAT_EQ(hero->WeaponControllers()[0]->Finder()->Radius(), c.radius) << c.weapon;
    EXPECT_FLOAT_EQ(hero->WeaponControllers()[0]->Data().NearestCollidersCheckRadius(), c.radius) << c.weapon;
  }
}

TEST_F(WeaponControllerTest, TheDefaultWeaponStrikesTheNearestEnemyUntilItDies) {
  engine::Random::InitState(3);
  // The bow's arrows come from the run's pool.
  auto* pool = engine::GameObject::Create("Pool")->AddComponent<PoolManager>();
  MakeHero({}, "config/weapons/Bow.json")->Setup(pool, nullptr, nullptr, {});
  // The hit points of the game's bat.
  test::TargetDummy* near = test::TargetDummy::Create(Vector3(4, 0, 0), 5);
  test::TargetDummy* far = test::TargetDummy::Create(Vector3(-9, 0, 0), 5);
  const int& nearHits = near->hits;
  const int& farHits = far->hits;

  StepSeconds(3);
  EXPECT_TRUE(near->IsDead());
  EXPECT_GE(nearHits, 1);
  EXPECT_GE(farHits, 1) << "once the nearest is dead the next one is struck";
}

}  // namespace
