// New configuration assets hold the game's defaults, list views cannot
// change the lists, and the operations that an implementation does not
// support say so.

#include <gtest/gtest.h>

#include <type_traits>

#include "game/config/AreaDamageWeaponConfig.h"
#include "game/config/ArenaConfig.h"
#include "game/config/BasicGameRulesConfig.h"
#include "game/config/EnemyConfig.h"
#include "game/config/FreezeProjectileWeaponConfig.h"
#include "game/config/GameConfig.h"
#include "game/config/GoldPerk.h"
#include "game/config/HealthPerk.h"
#include "game/config/HeroConfig.h"
#include "game/config/NotImplementedError.h"
#include "game/config/OrbitProjectileWeaponConfig.h"
#include "game/config/PerkConfig.h"
#include "game/config/PerkSetConfig.h"
#include "game/config/PerkStorePriceConfig.h"
#include "game/config/ThrowableAreaDamageWeaponConfig.h"
#include "game/config/WeaponSetConfig.h"

namespace {

// Each config is built directly, with no asset loaded, so the values checked come from the classes
// themselves. A deliberate change to a default has to be made here as well.
TEST(ConfigDefaults, RulesArenaAndEnemy) {
  BasicGameRulesConfig rules;
  EXPECT_EQ(rules.EnemyDamagedPopUpColor(), engine::Color(1, 0.92156863f, 0.015686275f, 1));
  EXPECT_EQ(rules.HeroDamagedPopUpColor(), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(rules.HeroHealedPopUpColor(), engine::Color(0, 1, 0, 1));
  EXPECT_EQ(rules.EnemyDamagedColor(), engine::Color(1, 1, 1, 1));
  EXPECT_EQ(rules.EnemyFrozenColor(), engine::Color(0, 0, 1, 1));
  EXPECT_EQ(rules.EnemyDamagedDuration(), 1);
  EXPECT_EQ(rules.MaxWeaponPerks(), 4);
  EXPECT_EQ(rules.MaxPassivePerks(), 4);
  EXPECT_EQ(rules.ChestGoldPerkValue(), 25);
  EXPECT_EQ(rules.MaxLevelGoldReward(), 15);
  EXPECT_EQ(rules.MaxLevelHealthReward(), 25);

  ArenaConfig arena;
  EXPECT_EQ(arena.Id(), 1);
  EXPECT_EQ(arena.Name(), "Arena name");
  EXPECT_EQ(arena.WaveDuration(), 60);
  EXPECT_EQ(arena.CircleRadius(), 10);
  EXPECT_EQ(arena.DisappearDistance(), 20);
  EXPECT_EQ(arena.DisappearCheckTimeInterval(), 2);
  EXPECT_EQ(arena.StartMobsCount(), 0);
  EXPECT_TRUE(arena.CycleMultiplyDatas().empty());
  EXPECT_FALSE(arena.FinalBoss());

  EnemyConfig enemy;
  EXPECT_EQ(enemy.Id(), 0);
  EXPECT_EQ(enemy.Name(), "Grubbin");
  EXPECT_EQ(enemy.Hp(), 1);
  EXPECT_EQ(enemy.Speed(), 2);
  EXPECT_EQ(enemy.Damage(), 1);
  EXPECT_EQ(enemy.AttackCooldown(), 1);
  EXPECT_EQ(enemy.KnockbackResistance(), 0);
  EXPECT_EQ(enemy.XpType(), XPCrystalType::None);
}

// AttributesCopy hands out a separate object on each call, so a caller may change what it gets.
// The test first checks the starting values, then that a write reaches neither another copy nor
// the config.
TEST(ConfigDefaults, HeroAttributesAreCopiedAtEveryCall) {
  HeroConfig hero;
  EXPECT_EQ(hero.Name(), "Vellik");
  EXPECT_EQ(hero.Cost(), 0);
  auto a = hero.AttributesCopy();
  // Paired with actual by position alone: index 3, the 100, is MaxHealthBase and index 8, the 5,
  // is MovingSpeedBase. A new attribute has to go in at the same place in both lists.
  const float expected[] = {3, 1, 0, 100, 1, 0, 1, 1, 5, 1, 0, 1, 1, 1};
  const float actual[] = {a->DamageBase(),     a->DamageMod(),       a->ArmorBase(),
                          a->MaxHealthBase(),  a->MaxHealthMod(),    a->HpRegenirationBase(),
                          a->CooldownMod(),    a->ScaleMod(),        a->MovingSpeedBase(),
                          a->MovingSpeedMod(), static_cast<float>(a->AdditionalChargesBase()),
                          a->MagnetRadiusMod(), a->XpBoostMod(),     a->GoldBoosMod()};
  // The 14 is written by hand, not taken from the arrays: with longer lists the extra entries
  // would go unchecked, and with shorter ones the loop would read past the end.
  for (int i = 0; i < 14; ++i) EXPECT_EQ(actual[i], expected[i]) << "attribute " << i;

  // Taken while a is still alive, so differing addresses prove two objects; had a been freed
  // first, its memory could have been reused.
  auto b = hero.AttributesCopy();
  EXPECT_NE(a.get(), b.get());
  a->SetDamageBase(50);
  // b was made before the write to a, so it would read 50 here if the two shared their data. The
  // next check takes a fresh copy after the write, which would show 50 if the write had reached
  // the config.
  EXPECT_EQ(b->DamageBase(), 3);
  EXPECT_EQ(hero.AttributesCopy()->DamageBase(), 3) << "the asset is never changed through a copy";
}

TEST(ConfigDefaults, PerksAndPrice) {
  PerkSetConfig set;
  EXPECT_EQ(set.WeightChance(), 1);
  EXPECT_EQ(set.UnlockLevel(), 1);
  EXPECT_EQ(set.MaxLevel(), 0);
  EXPECT_EQ(set.UpgradeType(), UpgradeType::HeroAttribute);
  // The cast pins the enumerator's number as well as its name: renumbering the enum passes the
  // check above but fails here.
  EXPECT_EQ(static_cast<int>(set.UpgradeType()), 10);

  PerkConfig perk;
  EXPECT_EQ(perk.Name(), "Default");
  EXPECT_EQ(perk.Description(), "Default description");
  EXPECT_EQ(perk.UpgradeData().DamageBase(), 0);
  // A new hero's DamageMod is 1, so adding this default leaves 1, whereas a default of 1 here
  // would make it 2.
  EXPECT_EQ(perk.UpgradeData().DamageMod(), 0) << "a bonus holds additions: all zero";

  PerkStorePriceConfig price;
  EXPECT_EQ(price.BasePrice(), 100);
  // 1.05 has no exact binary form, so this comparison allows a few units of rounding in the last
  // place.
  EXPECT_FLOAT_EQ(price.PriceMod(), 1.05f);

  GoldPerk gold(25);
  HealthPerk health(40);
  EXPECT_EQ(gold.Value(), 25);
  EXPECT_EQ(static_cast<int>(gold.UpgradeType()), 30);
  EXPECT_EQ(static_cast<int>(health.UpgradeType()), 40);
  gold.SetValue(7);
  // SetValue replaces the constructor's amount and does not add to it: 25 becomes 7, not 32.
  EXPECT_EQ(gold.Value(), 7);
}

TEST(ConfigDefaults, WeaponLevelsAndSets) {
  ProjectileWeaponConfig shot;
  EXPECT_EQ(shot.WeaponDamage(), 1);
  EXPECT_EQ(shot.WeaponDamageMod(), 1);
  EXPECT_EQ(shot.ReloadTime(), 1);
  EXPECT_EQ(shot.Charges(), 1);
  EXPECT_EQ(shot.ShotDelay(), 0);
  EXPECT_EQ(shot.ScaleMod(), 1);
  EXPECT_EQ(shot.KnocbackChance(), 1);
  EXPECT_EQ(shot.KnocbackPower(), 1);
  EXPECT_EQ(shot.LifeTime(), 5);
  EXPECT_EQ(shot.ProjectileSpeed(), 15);
  EXPECT_EQ(shot.NumberOfBulletsPerCharge(), 1);
  EXPECT_EQ(shot.Target(), ProjectileWeaponTarget::None);
  EXPECT_EQ(shot.ShotsCount(), 0);
  EXPECT_EQ(shot.WeaponType(), WeaponType::ProjectileShot);

  FreezeProjectileWeaponConfig freeze;
  EXPECT_FLOAT_EQ(freeze.SlowChance(), 0.5f);
  EXPECT_FLOAT_EQ(freeze.SlowMod(), 0.8f);
  EXPECT_EQ(freeze.SlowTime(), 2);
  EXPECT_EQ(freeze.NumberOfBulletsPerCharge(), 1);
  // Freeze and orbit levels report the same type as a plain shot, so WeaponType alone cannot tell
  // the three apart.
  EXPECT_EQ(freeze.WeaponType(), WeaponType::ProjectileShot);
  OrbitProjectileWeaponConfig orbit;
  EXPECT_EQ(orbit.Radius(), 5);
  EXPECT_EQ(orbit.WeaponType(), WeaponType::ProjectileShot);
  AreaDamageWeaponConfig area;
  EXPECT_EQ(area.PeriodicDamageCooldown(), 1);
  EXPECT_EQ(area.WeaponType(), WeaponType::AreaDamage);
  ThrowableAreaDamageWeaponConfig throwable;
  EXPECT_EQ(throwable.SpawnRadius(), 10);
  EXPECT_EQ(static_cast<int>(throwable.WeaponType()), 21);

  WeaponSetConfig set;
  EXPECT_EQ(set.WeightChance(), 1);
  EXPECT_EQ(set.UnlockLevel(), 1);
  EXPECT_EQ(static_cast<int>(set.UpgradeType()), 20);
}

// The two groups fail on opposite halves of the interface: perk and weapon sets have no value to
// read or set, while gold and health rewards have a value but no id, weight or unlock level.
TEST(ConfigDefaults, UnsupportedOperationsRaiseNotImplemented) {
  PerkSetConfig perks;
  WeaponSetConfig weapons;
  GoldPerk gold(1);
  HealthPerk health(1);
  EXPECT_THROW(perks.Value(), NotImplementedError);
  EXPECT_THROW(perks.SetValue(1), NotImplementedError);
  EXPECT_THROW(weapons.Value(), NotImplementedError);
  EXPECT_THROW(weapons.SetValue(1), NotImplementedError);
  // The list's type is spelled out because &gold and &health are pointers to different classes,
  // from which a bare braced list could not deduce one element type. The calls therefore go
  // through the interface.
  for (IUpgradeConfig* reward : std::initializer_list<IUpgradeConfig*>{&gold, &health}) {
    EXPECT_THROW(reward->Id(), NotImplementedError);
    EXPECT_THROW(reward->WeightChance(), NotImplementedError);
    EXPECT_THROW(reward->UnlockLevel(), NotImplementedError);
  }
  // Entry indices are not clamped.
  EXPECT_THROW(perks.GetDescription(0), std::out_of_range);
  // Both sets are new and hold no entries, so index 0 is already past the end, and -1 tries the
  // other side. Each must throw, not fall back to a nearby entry.
  EXPECT_THROW(weapons.GetIcon(-1), std::out_of_range);
}

// The list properties are read-only views.
using ArenaView = decltype(std::declval<const GameConfig&>().Arenas());
// Checked while compiling, so a view that allowed writes would stop the build. Dereferencing the
// iterator may give a reference, and a reference type never counts as const itself, so it is
// stripped before the test.
static_assert(std::is_const_v<std::remove_reference_t<decltype(*std::declval<ArenaView>().begin())>>);
using PerkView = decltype(std::declval<const PerkSetConfig&>().PerksConfigs());
static_assert(std::is_const_v<std::remove_reference_t<decltype(*std::declval<PerkView>().begin())>>);

}  // namespace
