// What loading does beyond reading fields: bounds with their messages, the
// checks and corrections an editor would make on edit, id copies into the
// levels of sets, the crystal lookup and the hero ids read from templates.

#include <gtest/gtest.h>

#include "ContentFolder.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/config/EnemyConfig.h"
#include "game/config/HeroConfig.h"
#include "game/config/IHeroConfigSource.h"
#include "game/config/IXPTypeSource.h"

namespace {

// What the arena's crystal pick-up and the hero show the configuration.
class TestCrystal : public engine::Component, public IXPTypeSource {
 public:
  // The key must stay the one Crystal() writes, because loading fills the component through this
  // call.
  void Fields(engine::Archive& a) override { a.Field("_xpType", _xpType); }
  XPCrystalType XPType() const override { return _xpType; }

 private:
  XPCrystalType _xpType = XPCrystalType::None;
};

// Gives the game configuration a way to a hero's id: from the hero template to this component,
// from there to the HeroConfig it references, and so to that file's _id.
class TestHero : public engine::Component, public IHeroConfigSource {
 public:
  void Fields(engine::Archive& a) override { a.Field("_config", _config); }
  const HeroConfig* GetHeroConfig() const override { return _config.Get(); }

 private:
  engine::AssetRef<HeroConfig> _config;
};

class ConfigLoadingTest : public test::ContentFolder {
 protected:
  // The names must equal the "$type" values that Crystal() and the hero templates write, and they
  // have to be registered before a test loads such a template. The base constructor has already
  // run, so the configuration types are known by now.
  ConfigLoadingTest() {
    engine::TypeRegistry::Instance().RegisterComponent<TestCrystal>("TestCrystal");
    engine::TypeRegistry::Instance().RegisterComponent<TestHero>("TestHero");
  }
  // Writes a template whose root holds one TestCrystal of the given size and returns its path
  // relative to the content root, ready to be put in a reference field. Name and size are separate
  // so that two templates can share a size.
  std::string Crystal(const std::string& name, const std::string& kind) {
    const std::string path = "templates/" + name + ".json";
    Write(path, {{"$type", "Template"},
                 {"root", {{"name", name}, {"components", {{{"$type", "TestCrystal"}, {"_xpType", kind}}}}}}});
    return path;
  }
};

TEST_F(ConfigLoadingTest, ValuesOutOfTheirBoundsAreClampedAndReported) {
  // Four values lie outside their bounds: 0 becomes 1, -1 becomes 0, 0.01 becomes 0.1 and 2
  // becomes 1. _xpType is left out on purpose, as the drop table below can yield a crystal.
  Write("enemy.json", {{"$type", "EnemyConfig"},
                       {"_id", 3},
                       {"_hp", 0},
                       {"_speed", -1},
                       {"_attackCooldown", 0.01},
                       {"_knockbackResistance", 2},
                       {"_dropConfig", "drop.json"}});
  // The referenced file may be written after the one that names it, as long as both exist before
  // the load. Its 1.5 is clamped to 1 and reported under drop.json, not under the enemy that
  // refers to it.
  Write("drop.json", {{"$type", "DropConfig"}, {"_elements", {{{"_collectableType", "Xp"}, {"_probability", 1.5}}}}});
  auto enemy = Load<EnemyConfig>("enemy.json");
  // Values out of bounds are reported but do not stop the load, so an asset must come back for the
  // checks below.
  ASSERT_TRUE(enemy);
  EXPECT_EQ(enemy->Hp(), 1);
  EXPECT_EQ(enemy->Speed(), 0);
  EXPECT_FLOAT_EQ(enemy->AttackCooldown(), 0.1f);
  EXPECT_EQ(enemy->KnockbackResistance(), 1);
  EXPECT_EQ(enemy->DropConfig()->Elements()[0].Probability(), 1);
  // These are matched as parts of the report. The last entry stops after the field name, so the
  // wording of that message is free to change.
  const char* expected[] = {
      "enemy.json: field '_hp': value 0 is below its minimum 1",
      "enemy.json: field '_speed': value -1 is below its minimum 0",
      "enemy.json: field '_knockbackResistance': value 2 is above its maximum 1",
      "drop.json: field '_elements[0]._probability': value 1.5 is above its maximum 1",
      // A table that can drop a crystal needs the size to drop.
      "enemy.json: field '_xpType'",
  };
  for (const char* e : expected) EXPECT_TRUE(report.Contains(e)) << e << "\n" << Errors();

  // Cut down to 16 bits, 70000 would turn into 70000 - 65536 = 4464, a valid looking id; the clamp
  // gives 65535 instead. The interval of 1 is raised to its minimum of 2.
  Write("arena.json", {{"$type", "ArenaConfig"}, {"_id", 70000}, {"_disappearCheckTimeInterval", 1}});
  auto arena = Load<ArenaConfig>("arena.json");
  EXPECT_EQ(arena->Id(), 65535) << "an id too large for 16 bits is reported, not wrapped";
  EXPECT_EQ(arena->DisappearCheckTimeInterval(), 2);
  EXPECT_TRUE(report.Contains("arena.json: field '_id': value 70000 is above its maximum 65535")) << Errors();
}

TEST_F(ConfigLoadingTest, AnArenaRaisesItsDisappearDistanceToTheCircleRadius) {
  // Called for the files it leaves behind: the arena below refers to scenes/Meadow.json. The
  // returned path is not needed.
  Arena("Meadow", 1);
  // A complete arena apart from the distance of 20, which is smaller than the radius of 25.
  // Everything required is filled in, so the correction is the one finding expected here.
  engine::Json arena = {{"$type", "ArenaConfig"},
                        {"_circleRadius", 25},
                        {"_disappearDistance", 20},
                        {"_sceneConfig", "scenes/Meadow.json"},
                        {"_cycleMultiplyData", {{{"_hpMultiplier", 1}, {"_damageMultiplier", 1}}}},
                        {"_finalBoss", Placeholder("Boss")},
                        {"_waves", {{{"_interval", 1}}}}};
  Write("far.json", arena);
  auto far = Load<ArenaConfig>("far.json");
  EXPECT_EQ(far->DisappearDistance(), 25);
  // The correction counts as a warning: the report has no errors, yet Contains still finds the
  // message.
  EXPECT_FALSE(report.HasErrors()) << Errors();
  EXPECT_TRUE(report.Contains(std::string("far.json: field '_disappearDistance': ") + ArenaConfig::kDisappearWarning));

  // Loaded without a report of its own, the warning goes to the log.
  arena["_circleRadius"] = 30;
  // A new file name makes this a separate asset, so the result cannot be the one already loaded
  // from far.json. The distance in the JSON is still 20, now against a radius of 30.
  Write("farther.json", arena);
  // The capture has to exist before the load, because the warning is logged during it.
  engine::LogCapture log;
  // Goes to the database directly; the fixture's Load would pass a report and the warning would
  // land there.
  auto farther = db.Load<ArenaConfig>("farther.json");
  EXPECT_EQ(farther->DisappearDistance(), 30);
  // The text is spelled out instead of taken from the constant, so a change of the logged wording
  // fails here.
  EXPECT_TRUE(log.Contains("Disappear Distance must be higher than Circle Radius! Setting to to the same value."));

  // An arena needs its multipliers, waves, scene and final boss, and a wave
  // that spawns needs enemies to spawn.
  Write("bare.json", {{"$type", "ArenaConfig"}});
  Load<ArenaConfig>("bare.json");
  // The closing quote is part of the match, so a longer field name with the same beginning does
  // not count.
  for (const char* field : {"_cycleMultiplyData", "_waves", "_sceneConfig", "_finalBoss"})
    EXPECT_TRUE(report.Contains(std::string("bare.json: field '") + field + "'")) << field << "\n" << Errors();
  // The first wave gives no mob count and needs no enemies; the second asks for 3 per interval
  // without naming a prefab, so the complaint must carry index 1.
  arena["_waves"] = {{{"_interval", 1}}, {{"_interval", 1}, {"_mobsPerInterval", 3}}};
  Write("empty_wave.json", arena);
  Load<ArenaConfig>("empty_wave.json");
  EXPECT_TRUE(report.Contains("empty_wave.json: field '_waves[1]._enemiesPrefabs': this wave spawns enemies"))
      << Errors();
  // The prefix stops at the index, so this rules out a finding on any field of the first wave.
  EXPECT_FALSE(report.Contains("empty_wave.json: field '_waves[0]"));
}

TEST_F(ConfigLoadingTest, SetsCopyTheirIdIntoEveryLevel) {
  auto perks = Load<PerkSetConfig>(PerkSet("Might", 12, 3));
  auto weapons = Load<WeaponSetConfig>(WeaponSet("Bow", 8, 2));
  ASSERT_TRUE(perks && weapons);
  // The level files written by PerkSet() and WeaponSet() hold no _id, so 12 and 8 can come from
  // nowhere but the set.
  for (const auto& entry : perks->PerksConfigs()) EXPECT_EQ(entry->Id(), 12);
  for (const auto& level : weapons->WeaponsUpgrades()) EXPECT_EQ(level->Id(), 8);
  EXPECT_EQ(perks->MaxLevel(), 3);
  // Descriptions are asked for by index from zero, while the texts count from one: index 0 is
  // "Might 1".
  EXPECT_EQ(perks->GetDescription(0), "Might 1");
  EXPECT_EQ(weapons->GetDescription(0), "Bow 1");
  // Stricter than a check for errors, since a warning would fail it too. It must come before the
  // broken sets below, because the report keeps growing over the whole test.
  EXPECT_TRUE(report.Empty()) << Errors();

  Write("empty.json", {{"$type", "WeaponSetConfig"}, {"_id", 1}});
  Write("emptyPerk.json", {{"$type", "PerkSetConfig"}, {"_id", 1}});
  Load<WeaponSetConfig>("empty.json");
  Load<PerkSetConfig>("emptyPerk.json");
  EXPECT_TRUE(report.Contains("empty.json: field '_weapons': a weapon set needs at least one level"));
  EXPECT_TRUE(report.Contains("emptyPerk.json: field '_perksConfigs': a perk set needs at least one level"));
}

TEST_F(ConfigLoadingTest, PrefabsMapCrystalSizesAndNeedEverySize) {
  // Four templates cover three sizes. BigSmall comes last and repeats Small, so it takes the place
  // of the first entry without being reported.
  Write("prefabs.json", {{"$type", "PrefabsConfig"},
                         {"_xpCollectables",
                          {Crystal("Small", "Small"), Crystal("Medium", "Medium"), Crystal("Large", "Large"),
                           Crystal("BigSmall", "Small")}},
                         {"_magnetCollectable", Placeholder("Magnet")},
                         {"_chestCollectable", Placeholder("Chest")},
                         {"_hpCollectable", Placeholder("Health")},
                         {"_currencyCollectable", Placeholder("Coin")}});
  auto prefabs = Load<PrefabsConfig>("prefabs.json");
  ASSERT_TRUE(prefabs);
  EXPECT_TRUE(report.Empty()) << Errors();
  ASSERT_EQ(prefabs->XpCollectables().size(), 3u);
  EXPECT_EQ(prefabs->XpCollectables().at(XPCrystalType::Small).Path(), "templates/BigSmall.json")
      << "a later template of one size replaces an earlier one";
  EXPECT_EQ(prefabs->XpCollectables().at(XPCrystalType::Large).Path(), "templates/Large.json");

  // With Small alone in the list, the other sizes and the remaining pick-ups are missing. One
  // message of either kind is checked.
  Write("partial.json", {{"$type", "PrefabsConfig"}, {"_xpCollectables", {Crystal("Small", "Small")}}});
  Load<PrefabsConfig>("partial.json");
  EXPECT_TRUE(report.Contains("partial.json: field '_xpCollectables': no template for the crystal size Medium"));
  EXPECT_TRUE(report.Contains("partial.json: field '_magnetCollectable'"));
}

TEST_F(ConfigLoadingTest, HeroIdsComeFromTheHeroTemplatesAndFollowTheList) {
  Write("xp.json", {{"$type", "XPListConfig"}, {"_xps", {10}}});
  const std::string bow = WeaponSet("Bow", 1, 1);
  // Writes a HeroConfig and a template whose TestHero refers to it, and returns the template's
  // path, because _heroes lists templates and not configurations. Both heroes share xp.json and
  // the bow, which already exist.
  auto hero = [&](const std::string& name, int id) {
    Write("heroes/" + name + ".json",
          {{"$type", "HeroConfig"}, {"_id", id}, {"_name", name}, {"_maxXps", "xp.json"}, {"_defaultWeapon", bow}});
    const std::string path = "templates/hero_" + name + ".json";
    Write(path, {{"$type", "Template"},
                 {"root", {{"name", name}, {"components", {{{"$type", "TestHero"}, {"_config", "heroes/" + name + ".json"}}}}}}});
    return path;
  };
  auto game = Game({bow}, {});
  ASSERT_TRUE(game);
  // Placeholder templates have no hero component to read an id from, so index 0 gives 1 and index
  // 1 gives 2.
  EXPECT_EQ(game->DefaultHeroId(), 1) << "a placeholder hero counts by its place in the list";
  EXPECT_EQ(game->HeroIdAt(1), 2);

  engine::Json j;
  engine::LoadReport r;
  // Takes the JSON that Game() wrote and swaps the hero list alone, so the other references stay
  // valid. The read has its own report, which keeps it out of the checks below.
  ASSERT_TRUE(db.ReadJson("game.json", j, r));
  // Knight has id 1 in first place, as required. Mage has id 3 in second place, where 2 is
  // expected.
  j["_heroes"] = {hero("Knight", 1), hero("Mage", 3)};
  Write("heroes.json", j);
  auto withHeroes = Load<GameConfig>("heroes.json");
  EXPECT_EQ(withHeroes->DefaultHeroId(), 1);
  // The wrong id is reported but kept, not corrected to 2.
  EXPECT_EQ(withHeroes->HeroIdAt(1), 3);
  EXPECT_TRUE(report.Contains("heroes.json: field '_heroes[1]': hero id 3 must be its place in the list, 2")) << Errors();
}

TEST_F(ConfigLoadingTest, TheGameConfigurationRefusesTwoSetsOfOneId) {
  // Three lists hold a repeated id: weapons 1 and 1, global perks 2 and 2, arenas 1 and 1. The
  // in-game list has the single id 4.
  auto game = Game({WeaponSet("A", 1, 1), WeaponSet("B", 1, 1)}, {PerkSet("P", 4, 1)}, {PerkSet("G", 2, 1), PerkSet("H", 2, 1)},
                   {Arena("One", 1), Arena("Two", 1)});
  // Repeated ids are errors in the report, but the configuration is still returned.
  ASSERT_TRUE(game);
  for (const char* e : {"game.json: field '_weapons[1]': id 1 is used twice", "game.json: field '_globalPerksSet[1]': id 2",
                        "game.json: field '_arenas[1]': id 1"})
    EXPECT_TRUE(report.Contains(e)) << e << "\n" << Errors();
  EXPECT_FALSE(report.Contains("_inGamePerks")) << "global and in-game sets are keyed apart";
}

}  // namespace
