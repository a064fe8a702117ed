#pragma once
// A real engine with physics and content for the hero's tests: the game's
// content folder behind a scratch folder where a test writes its own small
// configuration (a hero with an experience list of 10, 20, 30 and the
// attributes it needs). Heroes are instantiated from a template shaped like
// the game's: solid body and trigger, magnet child, visual with the knight's
// animator, the two input components. Frames are stepped by hand; each one
// begins the input frame as the platform would.

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/navigation/NavigationRegistration.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderRegistration.h"
#include "engine/ui/UIRegistration.h"
#include "game/arena/ArenaRegistration.h"
#include "game/combat/CombatRegistration.h"
#include "game/combat/PlayerEntityData.h"
#include "game/config/ConfigRegistration.h"
#include "game/foundation/FoundationRegistration.h"
#include "game/hero/HeroRegistration.h"
#include "game/hero/Player.h"
#include "game/weapons/WeaponFiring.h"
#include "game/weapons/WeaponsRegistration.h"
#include "support/EngineFixture.h"

namespace test {

class HeroFixture : public EngineFixture {
 protected:
  HeroFixture() {
    engine::RegisterCoreTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterNavigationTypes();
    engine::RegisterRenderTypes();
    engine::RegisterUITypes();
    RegisterFoundationTypes();
    RegisterConfigTypes();
    RegisterCombatTypes();
    RegisterWeaponsTypes();
    WeaponFiring::Install();
    RegisterHeroTypes();
    RegisterArenaTypes();
    engine::Input::Reset();
    engine::Time::SetTimeScale(1);
    static int serial = 0;
    scratch = std::filesystem::temp_directory_path() /
              ("hf-hero-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    std::filesystem::create_directories(scratch);
    assets.SetRoots({scratch.string(), ContentDir()});
    engine.AddSystem(&physics);
    Write("config/xp.json", R"({"$type": "XPListConfig", "_xps": [10, 20, 30]})");
    Write("config/common.json",
          R"({"$type": "HeroCommonConfig", "_levelUpEffectPrefab": "templates/effects/LevelUp.json"})");
  }
  ~HeroFixture() override {
    engine.RemoveSystem(&physics);
    engine::Time::SetTimeScale(1);
    engine::Input::Reset();
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
  }

  void Write(const std::string& path, const std::string& text) {
    const auto file = scratch / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

  // A hero whose attributes are the defaults below with `attributes` on top;
  // its first weapon is `weapon` (a content path).
  Player* MakeHero(const std::map<std::string, float>& attributes = {},
                   const std::string& weapon = "config/weapons/Bow.json", engine::Vector3 at = {0, 0, 0}) {
    std::map<std::string, float> a = {{"_damageBase", 3},     {"_damageMod", 1},       {"_maxHealthBase", 100},
                                      {"_cooldownMod", 1},    {"_scaleMod", 1},        {"_movingSpeedBase", 5},
                                      {"_movingSpeedMod", 1}, {"_magnetRadiusMod", 1}, {"_xpBoostMod", 1},
                                      {"_goldBoosMod", 1}};
    for (const auto& [k, v] : attributes) a[k] = v;
    engine::Json config = {{"$type", "HeroConfig"}, {"_id", 1},
                           {"_commonConfig", "config/common.json"}, {"_maxXps", "config/xp.json"}};
    config["_defaultWeapon"] = weapon;
    for (const auto& [k, v] : a) config["_attributes"][k] = v;
    const std::string n = std::to_string(++_heroes);
    Write("config/hero" + n + ".json", config.dump());
    Write("templates/hero" + n + ".json", R"({"$type": "Template", "root": {
      "name": "Hero", "layer": "Character",
      "components": [
        {"$type": "Player", "_config": "config/hero)" + n + R"(.json"},
        {"$type": "Rigidbody", "freezeRotation": true},
        {"$type": "CapsuleCollider", "radius": 0.4, "height": 2, "center": [0, 1, 0]},
        {"$type": "CapsuleCollider", "radius": 0.6, "height": 2, "center": [0, 1, 0], "isTrigger": true},
        {"$type": "PlayerKeyBoardControls"},
        {"$type": "PlayerJoyStickControls"}],
      "children": [
        {"name": "Magnet", "layer": "Magnet", "scale": [2, 2, 2], "components": [
          {"$type": "SphereCollider", "radius": 1, "isTrigger": true},
          {"$type": "MagnetCollider"}]},
        {"name": "Visual", "scale": [1.5, 1.5, 1.5], "components": [
          {"$type": "SpriteRenderer", "sprite": "heroes/knight/idle_0"},
          {"$type": "Animator", "controller": "templates/heroes/KnightAnimator.json"}]}]}})");
    engine::LoadReport report;
    auto tpl = assets.Load<engine::Template>("templates/hero" + n + ".json", report);
    EXPECT_FALSE(report.HasErrors()) << Describe(report);
    if (!tpl) return nullptr;
    engine::GameObject* go = engine.Instantiate(tpl->Root(), at, engine::QuaternionIdentity());
    return go->GetComponent<Player>();
  }

  // Loads a content asset, failing the test on any problem.
  template <class T>
  std::shared_ptr<T> Load(const std::string& path) {
    engine::LoadReport report;
    auto asset = assets.Load<T>(path, report);
    EXPECT_TRUE(asset && !report.HasErrors()) << path << ": " << Describe(report);
    return asset;
  }

  static std::string Describe(const engine::LoadReport& report) {
    std::string out;
    for (const auto& issue : report.Issues()) out += issue.ToString() + "\n";
    return out;
  }

  void Frame(int frames = 1, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) {
      engine::Input::BeginFrame();
      engine.Frame(dt);
    }
  }

  std::filesystem::path scratch;
  engine::AssetDatabase assets;
  engine::PhysicsWorld physics;

 private:
  int _heroes = 0;
};

}  // namespace test
