// Attribute blocks and their recomputation from the owned perks.

#include <gtest/gtest.h>

#include "../config/ContentFolder.h"
#include "game/progress/HeroData.h"
#include "game/progress/PerkCommonData.h"

namespace {

// Checks how a hero's attributes are put together from blocks and perks. An AttributesData block
// adds another block's numbers onto itself; HeroData starts from the configuration's block and
// adds the entry each owned perk has at its level. The shared base class writes small JSON
// configurations into a test folder and loads them.
class HeroDataTest : public test::ContentFolder {};

TEST_F(HeroDataTest, BlocksAreCopiedApartAndBonusesAdd) {
  AttributesData source;
  source.SetDamageBase(3);
  source.SetAdditionalChargesBase(1);
  AttributesData copy(source);
  AttributesData bonus;
  bonus.SetDamageBase(2);
  bonus.SetAdditionalChargesBase(2);
  bonus.SetGoldBoosMod(0.1f);
  // ApplyPerk adds in place, so applying the same bonus twice counts it twice: damage 3 + 2 + 2 =
  // 7, charges 1 + 2 + 2 = 5.
  copy.ApplyPerk(bonus);
  copy.ApplyPerk(bonus);
  EXPECT_EQ(copy.DamageBase(), 7);
  EXPECT_EQ(copy.AdditionalChargesBase(), 5);
  EXPECT_FLOAT_EQ(copy.GoldBoosMod(), 0.2f);
  EXPECT_EQ(source.DamageBase(), 3) << "the source block is left as it was";
  EXPECT_EQ(bonus.DamageBase(), 2);
  copy.ApplyPerk(AttributesData());
  EXPECT_EQ(copy.DamageBase(), 7);
}

TEST_F(HeroDataTest, RecomputingGivesStartingAttributesPlusTheCurrentEntries) {
  Write("xp.json", {{"$type", "XPListConfig"}, {"_xps", {10}}});
  Write("hero.json", {{"$type", "HeroConfig"}, {"_id", 1}, {"_maxXps", "xp.json"}, {"_defaultWeapon", WeaponSet("Bow", 1, 1)}});
  auto config = Load<HeroConfig>("hero.json");
  auto might = Load<PerkSetConfig>(PerkSet("Might", 1, 3));  // entry 2 holds DamageBase 2
  Write("focus_1.json", {{"$type", "PerkConfig"}, {"_upgradeData", {{"_damageMod", 0.1}}}});
  Write("focus.json", {{"$type", "PerkSetConfig"}, {"_id", 2}, {"_perksConfigs", {"focus_1.json"}}});
  auto focus = Load<PerkSetConfig>("focus.json");
  ASSERT_TRUE(config && might && focus) << Errors();

  HeroData hero(config, nullptr);
  EXPECT_EQ(hero.Id(), 1);
  // hero.json gives neither a name nor a health value, so these two come from the defaults of
  // HeroConfig.
  EXPECT_EQ(hero.Name(), "Vellik");
  EXPECT_EQ(hero.Attributes()->MaxHealthBase(), 100);
  PerkUpgradeData owned(might);
  owned.SetLevel(2);
  PerkUpgradeData other(focus);
  // The second pass shows that recomputing does not pile up: without the reset, damage would go
  // from 5 to 7 and the modifier from 1.1 to 1.2.
  for (int pass = 0; pass < 2; ++pass) {
    // Holding the old block keeps its memory in use, so the pointer comparison below cannot be
    // fooled by a new block at the same address.
    std::shared_ptr<AttributesData> before = hero.Attributes();
    hero.ResetToDefaultAttributes();
    hero.ApplyPerk(owned);
    hero.ApplyPerk(other);
    EXPECT_FLOAT_EQ(hero.Attributes()->DamageBase(), 5) << "pass " << pass;
    EXPECT_FLOAT_EQ(hero.Attributes()->DamageMod(), 1.1f) << "pass " << pass;
    EXPECT_NE(before.get(), hero.Attributes().get()) << "a holder of the old block keeps it";
  }
  EXPECT_EQ(config->AttributesCopy()->DamageBase(), 3) << "the configuration never changes";
}

TEST_F(HeroDataTest, TheCurrentPerkIsTheOwnedLevelClampedIntoTheSet) {
  auto set = Load<PerkSetConfig>(PerkSet("Might", 1, 3));
  ASSERT_TRUE(set) << Errors();
  PerkUpgradeData perk(set);
  EXPECT_EQ(perk.Level(), 1);
  EXPECT_EQ(perk.Id(), 1);
  EXPECT_EQ(perk.Set(), set.get());
  // Levels count from 1 and entries from 0. Level 9 stops at the third entry and level 0 at the
  // first, so neither reads outside the set.
  const std::pair<int, std::string> cases[] = {{1, "Might 1"}, {3, "Might 3"}, {9, "Might 3"}, {0, "Might 1"}};
  for (const auto& [level, description] : cases) {
    perk.SetLevel(level);
    EXPECT_EQ(perk.CurrentPerk()->Description(), description) << level;
  }
  PerkCommonData shown(std::make_shared<PerkUpgradeData>(set), set->GetIcon(0), set->Name(), set->GetDescription(0), 1);
  EXPECT_EQ(shown.UpgradeData()->Id(), 1);
  EXPECT_EQ(shown.Icon(), "icons/Might_1");
}

}  // namespace
