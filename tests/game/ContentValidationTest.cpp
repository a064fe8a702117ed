// The game's configuration content loads without errors, and each kind of
// broken file is refused with a message that names the file and the field.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/assets/AssetDatabase.h"
#include "game/GameRegistration.h"
#include "game/config/GameConfig.h"
#include "game/config/HeroConfig.h"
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
  EXPECT_EQ(game->InGamePerks().size(), 4u);
  ASSERT_EQ(game->Weapons().size(), 8u);
  std::set<WeaponType> kinds;
  for (const auto& set : game->Weapons()) {
    EXPECT_GE(set->MaxLevel(), 3);
    EXPECT_LE(set->MaxLevel(), 5);
    kinds.insert(set->WeaponsUpgrades().front()->WeaponType());
  }
  EXPECT_EQ(kinds, (std::set<WeaponType>{WeaponType::ProjectileShot, WeaponType::AreaDamage,
                                         WeaponType::ThrowableAreaDamage}));
  ASSERT_EQ(game->Arenas().size(), 2u);
  for (const auto& arena : game->Arenas()) {
    EXPECT_EQ(arena->Waves().size(), 5u);
    EXPECT_GE(arena->CycleMultiplyDatas().size(), 2u);
  }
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
