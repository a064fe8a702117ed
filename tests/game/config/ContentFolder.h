/*
 * Gives a test its own folder under the system's temporary directory and removes it again
 * afterwards. Builders write JSON files there and return paths relative to the root, which go
 * unchanged into reference fields of other files or into Load. Referenced files must be on disk
 * before the load that reaches them, though the order of writing does not matter. Load gathers the
 * findings of successive loads in one shared report, so a check that the report is empty belongs
 * before any deliberately broken file. Builders use fixed paths derived from names, so repeating a
 * name overwrites the earlier file.
 */
#pragma once
// A throw-away content folder for configuration tests: files are written as
// JSON and loaded through a real asset database rooted there, so references,
// bounds and validation run as they do for the game's content. Also builds
// the small sets and game configurations that several tests need.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "game/config/ConfigRegistration.h"
#include "game/config/GameConfig.h"
#include "support/EngineFixture.h"

namespace test {

class ContentFolder : public EngineFixture {
 protected:
  ContentFolder() {
    RegisterConfigTypes();
    static std::atomic<int> counter{0};
    // The process id keeps test programs that run side by side apart, and the counter separates
    // the fixtures within one process, as in hf-content-4242-0 and hf-content-4242-1.
    root = (std::filesystem::temp_directory_path() /
            ("hf-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
               .string();
    std::filesystem::create_directories(root);
    db.SetRoots({root});
  }
  ~ContentFolder() override {
    // The database lets go of its assets while their folder still exists.
    db.Clear();
    std::error_code ec;
    // The overload with an error code reports a failed removal without throwing, as an exception
    // leaving a destructor would end the program.
    std::filesystem::remove_all(root, ec);
  }

  // Creates missing parent folders, so a path may name a subfolder, and replaces an existing file.
  // The stream is a temporary that closes at the end of its statement, so the content is readable
  // on return. Rewriting a path does not touch the database; a test that reuses one calls
  // db.Clear() before loading again.
  void Write(const std::string& path, const engine::Json& json) {
    const std::filesystem::path full = std::filesystem::path(root) / path;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full) << json.dump(2);
  }
  // Takes the text as it is, so it can also hold something that is not valid JSON.
  void WriteText(const std::string& path, const std::string& text) {
    const std::filesystem::path full = std::filesystem::path(root) / path;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full) << text;
  }

  // Loads one file; its problems are added to `report`.
  template <class T>
  std::shared_ptr<T> Load(const std::string& path) {
    engine::LoadReport r;
    auto asset = db.Load<T>(path, r);
    // Done whether or not an asset came back, so Errors() can explain a null result.
    report.Append(r);
    return asset;
  }

  // A template with a named root and no components, enough to satisfy a reference that just has to
  // resolve.
  std::string Placeholder(const std::string& name) {
    const std::string path = "templates/" + name + ".json";
    Write(path, {{"$type", "Template"}, {"root", {{"name", name}}}});
    return path;
  }

  // A perk set of `levels` entries; entry i describes itself as "<name> i+1"
  // and gives DamageBase i+1.
  std::string PerkSet(const std::string& name, int id, int levels, float weight = 1, int unlock = 1) {
    // Starts as an array so that zero levels write an empty list and not a null.
    engine::Json entries = engine::Json::array();
    for (int i = 0; i < levels; ++i) {
      // Level files share the folder with the set: PerkSet("Might", 12, 3) writes Might_1 to
      // Might_3 and then Might.json. A set must not be named like another set's level file, such
      // as Might_1.
      const std::string path = "perks/" + name + "_" + std::to_string(i + 1) + ".json";
      Write(path, {{"$type", "PerkConfig"},
                   {"_name", name + " " + std::to_string(i + 1)},
                   {"_description", name + " " + std::to_string(i + 1)},
                   {"_icon", "icons/" + name + "_" + std::to_string(i + 1)},
                   {"_upgradeData", {{"_damageBase", i + 1}}}});
      entries.push_back(path);
    }
    const std::string path = "perks/" + name + ".json";
    Write(path, {{"$type", "PerkSetConfig"},
                 {"_id", id},
                 {"_name", name},
                 {"_weightChance", weight},
                 {"_unlockLevel", unlock},
                 {"_perksConfigs", entries}});
    return path;
  }

  // A weapon set of `levels` projectile levels described "<name> i+1".
  std::string WeaponSet(const std::string& name, int id, int levels, float weight = 1, int unlock = 1) {
    // An explicit array here too, so a set without levels keeps a list.
    engine::Json entries = engine::Json::array();
    for (int i = 0; i < levels; ++i) {
      const std::string path = "weapons/" + name + "_" + std::to_string(i + 1) + ".json";
      Write(path, {{"$type", "ProjectileWeaponConfig"},
                   {"_name", name + " " + std::to_string(i + 1)},
                   {"_description", name + " " + std::to_string(i + 1)},
                   {"_weaponIcon", "icons/" + name + "_" + std::to_string(i + 1)}});
      entries.push_back(path);
    }
    const std::string path = "weapons/" + name + ".json";
    Write(path, {{"$type", "WeaponSetConfig"},
                 {"_id", id},
                 {"_name", name},
                 {"_weigthChance", weight},
                 {"_unlockLevel", unlock},
                 {"_weapons", entries}});
    return path;
  }

  std::string Arena(const std::string& name, int id) {
    // The level file named by _scene is not created; the path is just text in the scene
    // configuration.
    Write("scenes/" + name + ".json", {{"$type", "SceneDataConfig"}, {"_scene", "scenes/" + name + "Level.json"}});
    const std::string path = "arenas/" + name + ".json";
    // Fills the fields an arena is required to have. The single wave gives no mob count, so it
    // needs no enemy prefabs.
    Write(path, {{"$type", "ArenaConfig"},
                 {"_id", id},
                 {"_name", name},
                 {"_sceneConfig", "scenes/" + name + ".json"},
                 {"_cycleMultiplyData", {{{"_hpMultiplier", 1}, {"_damageMultiplier", 1}}}},
                 {"_finalBoss", Placeholder("Boss")},
                 {"_waves", {{{"_interval", 1}}}}});
    return path;
  }

  // A game configuration over the given lists, with placeholder services
  // and pick-ups and two heroes. `extra` fields replace the defaults.
  std::shared_ptr<GameConfig> Game(const std::vector<std::string>& weapons, const std::vector<std::string>& inGamePerks,
                                   const std::vector<std::string>& globalPerks = {},
                                   const std::vector<std::string>& arenas = {},
                                   const engine::Json& rules = engine::Json::object(),
                                   const std::string& path = "game.json") {
    engine::Json r = {{"$type", "BasicGameRulesConfig"}};
    // Given fields win over those already present, and the rest keep the defaults of the type. A
    // value that is not an object is skipped.
    if (rules.is_object()) r.update(rules);
    Write("rules.json", r);
    Write("price.json", {{"$type", "PerkStorePriceConfig"}});
    // This crystal is a bare placeholder without a component to state its size. Crystal sizes are
    // tested with templates of their own.
    Write("prefabs.json", {{"$type", "PrefabsConfig"},
                           {"_xpCollectables", {Placeholder("Crystal")}},
                           {"_magnetCollectable", Placeholder("Magnet")},
                           {"_chestCollectable", Placeholder("Chest")},
                           {"_hpCollectable", Placeholder("Health")},
                           {"_currencyCollectable", Placeholder("Coin")}});
    // A copy, because the default arena may have to be added to the caller's constant list.
    std::vector<std::string> arenaList = arenas;
    if (arenaList.empty()) arenaList.push_back(Arena("Meadow", 1));
    // The Placeholder calls write their templates while this value is being built, so the
    // references resolve by the time of the load. Rules, price and prefabs have fixed names, so a
    // second call replaces them even under another path.
    Write(path, {{"$type", "GameConfig"},
                 {"_sceneLoader", Placeholder("SceneLoader")},
                 {"_audioManager", Placeholder("AudioManager")},
                 {"_vibrationManager", Placeholder("VibrationManager")},
                 {"_perkStorePriceConfig", "price.json"},
                 {"_basicGameRules", "rules.json"},
                 {"_prefabsConfig", "prefabs.json"},
                 {"_globalPerksSet", globalPerks},
                 {"_inGamePerks", inGamePerks},
                 {"_weapons", weapons},
                 {"_arenas", arenaList},
                 {"_enemyPrefab", Placeholder("Enemy")},
                 {"_heroes", {Placeholder("Knight"), Placeholder("Mage")}}});
    return Load<GameConfig>(path);
  }

  // Errors of the report (warnings left out), one per line.
  std::string Errors() const {
    // Meant as the text of a failed check, which is why warnings that did not cause it are
    // dropped.
    std::string out;
    for (const auto& i : report.Issues()) {
      if (!i.warning) out += i.ToString() + "\n";
    }
    return out;
  }

  engine::AssetDatabase db;
  // Never reset between loads, so it holds the findings of the whole test.
  engine::LoadReport report;
  std::string root;
};

}  // namespace test
