// The level-up offers: the weapon share, the limits of weapons and perks,
// unlock levels, never one set twice, the weighted pick and its boundaries,
// and the global perks of a run.

#include <gtest/gtest.h>

#include <set>

#include "ContentFolder.h"
#include "engine/core/Random.h"
#include "game/config/GameConfig.h"
#include "game/config/GoldPerk.h"

namespace {

// A weapon the hero carries, as its weapon controller reports it.
struct OwnedWeapon : IPerkUpgradeData {
  OwnedWeapon(std::shared_ptr<WeaponSetConfig> set, int level) : set(std::move(set)), level(level) {}
  uint16_t Id() const override { return set->Id(); }
  int32_t Level() const override { return level; }
  const IPerkSet* Set() const override { return set.get(); }
  std::shared_ptr<WeaponSetConfig> set;
  int level;
};

class UpgradeOffersTest : public test::ContentFolder {
 protected:
  std::shared_ptr<WeaponSetConfig> Weapon(int index) { return game->Weapons()[index].Shared(); }
  std::shared_ptr<PerkSetConfig> Perk(int index) { return game->InGamePerks()[index].Shared(); }
  std::shared_ptr<PerkUpgradeData> OwnPerk(int index, int level) {
    auto p = std::make_shared<PerkUpgradeData>(Perk(index));
    p->SetLevel(level);
    return p;
  }
  std::vector<const IPerkUpgradeData*> Carried(std::vector<OwnedWeapon>& owned) {
    std::vector<const IPerkUpgradeData*> out;
    for (auto& w : owned) out.push_back(&w);
    return out;
  }

  std::shared_ptr<GameConfig> game;
};

TEST_F(UpgradeOffersTest, TheWeaponShareFollowsWeaponLevelsOverPerkLevels) {
  EXPECT_FLOAT_EQ(GameConfig::WeaponShare(1, 0), 0.5f);
  EXPECT_FLOAT_EQ(GameConfig::WeaponShare(3, 1), 1.0f / 3);
  EXPECT_FLOAT_EQ(GameConfig::WeaponShare(2, 2), 1);
  EXPECT_FLOAT_EQ(GameConfig::WeaponShare(0, 5), 1);

  // One weapon at level 1 and no perks: about half of the first draws are weapons.
  game = Game({WeaponSet("Bow", 1, 5), WeaponSet("Axe", 2, 5)}, {PerkSet("Might", 1, 5), PerkSet("Armor", 2, 5)});
  ASSERT_TRUE(game) << Errors();
  std::vector<OwnedWeapon> owned{{Weapon(0), 1}};
  engine::Random::InitState(11);
  int weaponsFirst = 0;
  const int n = 4000;
  for (int i = 0; i < n; ++i) {
    auto offers = game->GetPossibleUpgradeInfos(Carried(owned), {}, 0);
    ASSERT_EQ(offers.size(), 3u);
    weaponsFirst += offers[0]->Upgrade()->UpgradeType() == UpgradeType::Weapon;
  }
  EXPECT_NEAR(weaponsFirst / double(n), 0.5, 0.03);

  // Perk levels at or above weapon levels: every draw takes a weapon while any remain.
  auto perks = GameConfig::PerkList{OwnPerk(0, 2)};
  for (int i = 0; i < 200; ++i) {
    auto offers = game->GetPossibleUpgradeInfos(Carried(owned), perks, 0);
    ASSERT_EQ(offers.size(), 3u);
    EXPECT_EQ(offers[0]->Upgrade()->UpgradeType(), UpgradeType::Weapon);
    EXPECT_EQ(offers[1]->Upgrade()->UpgradeType(), UpgradeType::Weapon);
    EXPECT_EQ(offers[2]->Upgrade()->UpgradeType(), UpgradeType::HeroAttribute) << "only two weapons exist";
  }
}

TEST_F(UpgradeOffersTest, OffersShowTheLevelTheyWouldGive) {
  game = Game({WeaponSet("Bow", 1, 3)}, {PerkSet("Might", 1, 5)});
  ASSERT_TRUE(game) << Errors();
  UpgradeInfo fresh(Perk(0), nullptr);
  EXPECT_EQ(fresh.Id(), 1);
  EXPECT_EQ(fresh.Title(), "Might");
  EXPECT_EQ(fresh.Level(), 1);
  EXPECT_EQ(fresh.MaxLevel(), 5);
  EXPECT_EQ(fresh.Description(), "Might 1");
  auto owned = OwnPerk(0, 2);
  UpgradeInfo next(Perk(0), owned.get());
  EXPECT_EQ(next.Level(), 3);
  EXPECT_EQ(next.Description(), "Might 3");
  EXPECT_EQ(next.Icon(), "icons/Might_3");
  EXPECT_FALSE(next.IsMaxLevel());

  OwnedWeapon bow(Weapon(0), 2);
  UpgradeInfo weapon(Weapon(0), &bow);
  EXPECT_EQ(weapon.Level(), 3);
  EXPECT_EQ(weapon.MaxLevel(), 3);
  EXPECT_TRUE(weapon.IsMaxLevel());
  EXPECT_EQ(weapon.Description(), "Bow 3");
  EXPECT_EQ(weapon.Icon(), "icons/Bow_3");

  UpgradeInfo reward(std::make_shared<GoldPerk>(15), "icons/gold", "Gold");
  EXPECT_EQ(reward.Id(), 0);
  EXPECT_EQ(reward.Level(), 0);
  EXPECT_EQ(reward.MaxLevel(), 0);
  EXPECT_EQ(reward.Title(), "Gold");
  EXPECT_TRUE(reward.Description().empty());
}

TEST_F(UpgradeOffersTest, LimitsLastLevelsAndUnlockLevelsDecideTheCandidates) {
  game = Game({WeaponSet("W1", 1, 2), WeaponSet("W2", 2, 2), WeaponSet("W3", 3, 2), WeaponSet("Locked", 4, 2, 1, 3)},
              {PerkSet("P1", 1, 2), PerkSet("P2", 2, 2), PerkSet("LockedPerk", 3, 2, 1, 3)}, {}, {},
              {{"_maxWeaponPerks", 2}, {"_maxPassivePerks", 1}});
  ASSERT_TRUE(game) << Errors();
  auto offeredIds = [&](std::vector<OwnedWeapon>& weapons, const GameConfig::PerkList& perks, int progress) {
    std::set<std::pair<UpgradeType, int>> seen;
    for (int i = 0; i < 300; ++i) {
      auto offers = game->GetPossibleUpgradeInfos(Carried(weapons), perks, progress);
      std::set<std::pair<UpgradeType, int>> once;
      for (auto& o : offers) {
        EXPECT_TRUE(once.insert({o->Upgrade()->UpgradeType(), o->Id()}).second) << "offered twice: " << o->Title();
        seen.insert({o->Upgrade()->UpgradeType(), o->Id()});
      }
    }
    return seen;
  };
  using S = std::set<std::pair<UpgradeType, int>>;
  const auto W = UpgradeType::Weapon;
  const auto P = UpgradeType::HeroAttribute;
  engine::Random::InitState(3);

  // Two weapons carried (the limit): only their next levels; W1 is at its last level.
  std::vector<OwnedWeapon> full{{Weapon(0), 2}, {Weapon(1), 1}};
  // One perk carried (the limit): only its next level.
  GameConfig::PerkList onePerk{OwnPerk(1, 1)};
  EXPECT_EQ(offeredIds(full, onePerk, 5), (S{{W, 2}, {P, 2}}));

  // Room for more: new sets, but locked ones only from arena progress unlock - 1.
  // Carrying nothing, c is 1 and the three draws are the three open weapons.
  std::vector<OwnedWeapon> none;
  EXPECT_EQ(offeredIds(none, {}, 0), (S{{W, 1}, {W, 2}, {W, 3}}));
  EXPECT_EQ(offeredIds(none, {}, 1), (S{{W, 1}, {W, 2}, {W, 3}}));
  EXPECT_EQ(offeredIds(none, {}, 2), (S{{W, 1}, {W, 2}, {W, 3}, {W, 4}}));
  // With the weapons at their last levels only perks are drawn.
  std::vector<OwnedWeapon> lastLevels{{Weapon(0), 2}, {Weapon(1), 2}};
  EXPECT_EQ(offeredIds(lastLevels, {}, 1), (S{{P, 1}, {P, 2}}));
  EXPECT_EQ(offeredIds(lastLevels, {}, 2), (S{{P, 1}, {P, 2}, {P, 3}}));

  // An owned set is offered whatever its unlock level.
  std::vector<OwnedWeapon> locked{{Weapon(3), 1}};
  EXPECT_TRUE(offeredIds(locked, {}, 0).count({W, 4}));

  // Nothing left: the result is shorter, here empty.
  std::vector<OwnedWeapon> maxed{{Weapon(0), 2}, {Weapon(1), 2}};
  GameConfig::PerkList maxedPerk{OwnPerk(0, 2)};
  EXPECT_TRUE(game->GetPossibleUpgradeInfos(Carried(maxed), maxedPerk, 0).empty());
}

TEST_F(UpgradeOffersTest, OnlyPerksLeftMeansEveryDrawTakesAPerk) {
  game = Game({WeaponSet("W1", 1, 1)}, {PerkSet("P1", 1, 3), PerkSet("P2", 2, 3)});
  ASSERT_TRUE(game) << Errors();
  std::vector<OwnedWeapon> maxed{{Weapon(0), 1}};
  for (int i = 0; i < 100; ++i) {
    auto offers = game->GetPossibleUpgradeInfos(Carried(maxed), {}, 0);
    ASSERT_EQ(offers.size(), 2u) << "two perk sets, then nothing";
    for (auto& o : offers) EXPECT_EQ(o->Upgrade()->UpgradeType(), UpgradeType::HeroAttribute);
  }
}

TEST_F(UpgradeOffersTest, TheWeightedPickTakesTheLaterEntryOnABoundary) {
  game = Game({}, {PerkSet("A", 1, 1, 1), PerkSet("B", 2, 1, 2), PerkSet("C", 3, 1, 1), PerkSet("Z", 4, 1, 0)});
  ASSERT_TRUE(game) << Errors();
  auto list = [&](std::vector<int> perks) {
    GameConfig::UpgradeInfoList l;
    for (int p : perks) l.push_back(std::make_shared<UpgradeInfo>(Perk(p), nullptr));
    return l;
  };
  struct Case {
    std::vector<int> perks;  // weights: A 1, B 2, C 1, Z 0
    float r;
    std::string picked;
  };
  const Case cases[] = {
      {{0, 1, 2}, 0.5f, "A"}, {{0, 1, 2}, 1.0f, "B"}, {{0, 1, 2}, 0.0f, "A"}, {{0, 1, 2}, 3.0f, "C"},
      {{0, 1, 2}, 4.0f, "C"},  // the whole total: still an entry of the list
      {{3, 0}, 0.0f, "A"},     // a zero weight before a positive one is never taken
      {{0, 3}, 1.0f, "A"},     // past the sum: the last entry that has weight
      {{3, 3}, 0.0f, "Z"},     // all weights 0: still an entry
  };
  for (const Case& c : cases) {
    auto l = list(c.perks);
    auto pick = GameConfig::ChooseUpgradeAt(&l, c.r, true);
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->Title(), c.picked) << "draw " << c.r;
    EXPECT_EQ(l.size(), c.perks.size() - 1) << "the pick leaves the list";
  }
  auto keep = list({0, 1});
  GameConfig::ChooseUpgradeAt(&keep, 0, false);
  EXPECT_EQ(keep.size(), 2u);
  GameConfig::UpgradeInfoList empty;
  EXPECT_FALSE(GameConfig::ChooseRandomUpgradeWithWeight(&empty, 1, true));
  EXPECT_FALSE(GameConfig::ChooseRandomUpgradeWithWeight(nullptr, 1, true));

  // Removing every entry by the maintained total works down to the last one.
  engine::Random::InitState(5);
  for (int round = 0; round < 100; ++round) {
    auto l = list({3, 0, 3, 1});
    float total = 1;
    while (!l.empty()) {
      auto pick = GameConfig::ChooseRandomUpgradeWithWeight(&l, total, true);
      ASSERT_TRUE(pick);
      total -= pick->Upgrade()->WeightChance();
    }
  }
}

TEST_F(UpgradeOffersTest, GlobalPerksComeFromTheLevelsBought) {
  game = Game({}, {}, {PerkSet("G7", 7, 3), PerkSet("G9", 9, 3)});
  ASSERT_TRUE(game) << Errors();
  auto perks = game->GetCurrentPassivePerkConfigs({{7, 0}, {9, 2}, {42, 5}});
  ASSERT_EQ(perks.size(), 1u);
  EXPECT_EQ(perks[0]->Id(), 9);
  EXPECT_EQ(perks[0]->Level(), 2);
  EXPECT_EQ(perks[0]->CurrentPerk()->Description(), "G9 2");

  game = Game({WeaponSet("W1", 1, 1)}, {PerkSet("P1", 1, 1), PerkSet("P2", 2, 1)}, {}, {}, {}, "game2.json");
  auto all = game->GetAllUpgrades();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->UpgradeType(), UpgradeType::Weapon);
  EXPECT_EQ(all[1]->Id(), 1);
  EXPECT_EQ(all[2]->Id(), 2);
}

}  // namespace
