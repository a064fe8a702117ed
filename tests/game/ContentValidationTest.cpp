// The game's configuration content loads without errors, and each kind of
// broken file is refused with a message that names the file and the field.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <span>

#include "engine/assets/AssetDatabase.h"
#include "game/GameRegistration.h"
#include "game/config/AreaDamageWeaponConfig.h"
#include "game/config/GameConfig.h"
#include "game/config/HeroConfig.h"
#include "game/config/ProjectileWeaponConfig.h"
#include "game/config/ThrowableAreaDamageWeaponConfig.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

class ContentValidationTest : public test::EngineFixture {
 protected:
  ContentValidationTest() {
    // Every type the game knows, as the game registers them: configuration
    // files of the services (audio, haptics) live under config/ too.
    RegisterGameTypes();
  }
};

TEST_F(ContentValidationTest, EveryConfigurationFileLoadsWithoutErrors) {
  engine::AssetDatabase db;
  db.SetRoots({test::ContentDir()});
  engine::LoadReport report;
  int files = 0;
  for (auto& e : fs::recursive_directory_iterator(fs::path(test::ContentDir()) / "config")) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    const std::string path = fs::relative(e.path(), test::ContentDir()).generic_string();
    EXPECT_TRUE(db.Load(path, report)) << path;
    ++files;
  }
  // Templates are checked where their component types are known (the
  // game's own content check); here only the configuration's own problems
  // count, a missing or unreadable template among them.
  std::string errors;
  for (const auto& i : report.Issues()) {
    if (!i.warning && i.file.rfind("config/", 0) == 0) errors += i.ToString() + "\n";
  }
  EXPECT_TRUE(errors.empty()) << errors;
  EXPECT_GT(files, 50);

  // What the game is built from, as the first arena run and the stores see it.
  auto game = db.Load<GameConfig>("config/GameConfig.json");
  ASSERT_TRUE(game);
  // The four heroes whose art exists, numbered 1, 2, ... in list order (the
  // menus and the run director find the selected hero by that number), and
  // enough global perk sets for the perk store to last many runs.
  ASSERT_EQ(game->Heroes().size(), 4u);
  for (size_t i = 0; i < game->Heroes().size(); ++i) {
    const HeroConfig* hero = GameConfig::HeroConfigOf(game->Heroes()[i].Get());
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->Id(), i + 1);
    EXPECT_TRUE(hero->DefaultWeapon()) << hero->Name();
  }
  EXPECT_GE(game->GlobalPerksSets().size(), 8u);
  std::set<uint16_t> perkIds;
  for (const auto& set : game->GlobalPerksSets()) EXPECT_TRUE(perkIds.insert(set->Id()).second) << set->Name();
  EXPECT_GE(game->InGamePerks().size(), 8u);

  // Twelve weapons of every kind, each with five levels that each say what
  // they change, and each with a projectile or area of its own.
  ASSERT_EQ(game->Weapons().size(), 12u);
  std::set<WeaponType> kinds;
  std::set<std::string> templates;
  for (const auto& set : game->Weapons()) {
    EXPECT_EQ(set->MaxLevel(), 5) << set->Name();
    std::set<std::string> descriptions;
    for (const auto& level : set->WeaponsUpgrades()) {
      EXPECT_FALSE(level->WeaponIcon().empty()) << level->Name();
      EXPECT_TRUE(descriptions.insert(level->Description()).second) << level->Name() << " repeats a description";
    }
    const BaseWeaponConfig* first = set->WeaponsUpgrades().front().Get();
    kinds.insert(first->WeaponType());
    std::string shape;
    if (const auto* p = dynamic_cast<const ProjectileWeaponConfig*>(first)) shape = p->ProjectilePrefab().Path();
    if (const auto* a = dynamic_cast<const AreaDamageWeaponConfig*>(first)) shape = a->ObjectPrefab().Path();
    if (const auto* t = dynamic_cast<const ThrowableAreaDamageWeaponConfig*>(first)) shape = t->ProjectilePrefab().Path();
    EXPECT_TRUE(templates.insert(shape).second) << set->Name() << " shares its template " << shape;
  }
  EXPECT_EQ(kinds, (std::set<WeaponType>{WeaponType::ProjectileShot, WeaponType::AreaDamage,
                                         WeaponType::ThrowableAreaDamage}));

  // The in-game perks raise every attribute a run can grow, with a
  // description and an icon for each level; so do the global ones.
  auto raised = [](const AttributesData& d) {
    std::set<std::string> out;
    if (d.DamageBase() != 0 || d.DamageMod() != 0) out.insert("damage");
    if (d.CooldownMod() != 0) out.insert("cooldown");
    if (d.ScaleMod() != 0) out.insert("scale");
    if (d.MovingSpeedBase() != 0 || d.MovingSpeedMod() != 0) out.insert("speed");
    if (d.AdditionalChargesBase() != 0) out.insert("charges");
    if (d.MagnetRadiusMod() != 0) out.insert("magnet");
    if (d.XpBoostMod() != 0) out.insert("xp");
    if (d.GoldBoosMod() != 0) out.insert("gold");
    if (d.ArmorBase() != 0) out.insert("armor");
    if (d.MaxHealthBase() != 0 || d.MaxHealthMod() != 0) out.insert("health");
    if (d.HpRegenirationBase() != 0) out.insert("regeneration");
    return out;
  };
  auto attributesOf = [&](std::span<const engine::AssetRef<PerkSetConfig>> sets) {
    std::set<std::string> attributes;
    for (const auto& set : sets) {
      EXPECT_GE(set->MaxLevel(), 1) << set->Name();
      for (const auto& level : set->PerksConfigs()) {
        EXPECT_FALSE(level->Description().empty()) << level->Name();
        EXPECT_FALSE(level->Icon().empty()) << level->Name();
        for (const auto& a : raised(level->UpgradeData())) attributes.insert(a);
      }
    }
    return attributes;
  };
  EXPECT_EQ(attributesOf(game->InGamePerks()).size(), 11u) << "the in-game perks leave an attribute out";
  EXPECT_GE(attributesOf(game->GlobalPerksSets()).size(), 6u);

  // Three arenas, each with its own final boss, its own mix of enemies and
  // at least five waves of which no two send the same mix; a later arena is
  // never easier than an earlier one, and its loops only get harder.
  ASSERT_EQ(game->Arenas().size(), 3u);
  std::set<std::string> bosses;
  std::set<std::set<std::string>> arenaMixes;
  std::set<std::string> everyone;
  float lastFirstPlayHp = 0;
  for (const auto& arena : game->Arenas()) {
    EXPECT_GE(arena->Waves().size(), 5u) << arena->Name();
    EXPECT_TRUE(bosses.insert(arena->FinalBoss().Path()).second) << arena->Name();
    std::set<std::set<std::string>> waveMixes;
    std::set<std::string> arenaMix;
    for (const auto& wave : arena->Waves()) {
      std::set<std::string> mix;
      for (const auto& e : wave.EnemiesPrefabs()) mix.insert(e.Path());
      for (const auto& b : wave.BossPrefab()) everyone.insert(b.Path());
      EXPECT_TRUE(waveMixes.insert(mix).second) << arena->Name() << " sends one mix twice";
      arenaMix.insert(mix.begin(), mix.end());
    }
    everyone.insert(arenaMix.begin(), arenaMix.end());
    EXPECT_TRUE(arenaMixes.insert(arenaMix).second) << arena->Name() << " sends the enemies of another arena";
    const auto loops = arena->CycleMultiplyDatas();
    ASSERT_GE(loops.size(), 3u) << arena->Name();
    for (size_t i = 2; i < loops.size(); ++i) {
      EXPECT_GT(loops[i].HPMultiplier(), loops[i - 1].HPMultiplier()) << arena->Name() << " loop " << i;
      EXPECT_GE(loops[i].DamageMultiplier(), loops[i - 1].DamageMultiplier()) << arena->Name() << " loop " << i;
    }
    EXPECT_GE(loops[1].HPMultiplier(), lastFirstPlayHp) << arena->Name() << " is easier than the arena before";
    lastFirstPlayHp = loops[1].HPMultiplier();
  }
  // Eight enemy families and three mini-bosses take the field.
  EXPECT_GE(everyone.size(), 11u);
  // A first play of the default hero can be offered something at every level-up.
  EXPECT_FALSE(game->GetPossibleUpgradeInfos({}, {}, 0).empty());
}

TEST_F(ContentValidationTest, EachKindOfBrokenFileNamesItsFileAndField) {
  engine::AssetDatabase db;
  db.SetRoots({test::FixtureDir()});
  struct Case {
    const char* file;
    const char* message;
  };
  const Case cases[] = {
      {"OutOfBounds.json", "field '_speed': value -3 is below its minimum 0"},
      {"UnknownKey.json", "field '_maxWeaponPerk': unknown key"},
      {"WrongType.json", "field '_xps': expected a list"},
      {"MissingReference.json", "field '_maxXps': missing or broken asset \"config/valid/NoSuchList.json\""},
      {"WrongAssetType.json", "field '_maxXps': \"config/valid/Drop.json\" is not of the type this field needs"},
      {"UnknownEnumName.json", "field '_elements[0]._collectableType': unknown value \"Diamond\""},
      {"UnknownType.json", "field '$type': unknown asset type \"ArenaConfg\""},
      {"NotJson.json", "not valid JSON"},
      {"EmptyWeaponSet.json", "field '_weapons': a weapon set needs at least one level"},
      {"ArenaWithoutLoops.json", "field '_cycleMultiplyData': needs at least one entry"},
  };
  for (const Case& c : cases) {
    const std::string path = std::string("config/broken/") + c.file;
    engine::LoadReport report;
    db.Load(path, report);
    std::string all;
    for (const auto& i : report.Issues()) all += i.ToString() + "\n";
    EXPECT_TRUE(report.HasErrors()) << path;
    EXPECT_TRUE(report.Contains(path + ": " + c.message)) << path << " said:\n" << all;
  }
}

}  // namespace
