#pragma once
// A real engine with physics and content for the hero's tests: the game's
// content folder behind the level builder's folder, where a test writes its
// own small configuration (a hero with an experience list of 10, 20, 30 and
// the attributes it needs). Heroes are instantiated from a template shaped like
// the game's: solid body and trigger, magnet child, visual with the knight's
// animator, the two input components. Frames are stepped by hand; each one
// begins the input frame as the platform would.

#include <map>
#include <string>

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
#include "game/combat/CombatRegistration.h"
#include "game/combat/PlayerEntityData.h"
#include "game/config/ConfigRegistration.h"
#include "game/foundation/FoundationRegistration.h"
#include "game/hero/HeroRegistration.h"
#include "game/hero/Player.h"
#include "game/weapons/WeaponFiring.h"
#include "game/weapons/WeaponsRegistration.h"
#include "support/EngineFixture.h"
#include "support/level/LevelBuilder.h"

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
    engine::Input::Reset();
    engine::Time::SetTimeScale(1);
    Write("config/xp.json", R"({"$type": "XPListConfig", "_xps": [10, 20, 30]})");
    Write("config/common.json",
          R"({"$type": "HeroCommonConfig", "_levelUpEffectPrefab": "templates/effects/LevelUp.json"})");
  }
  ~HeroFixture() override {
    engine::Time::SetTimeScale(1);
    engine::Input::Reset();
  }

  void Write(const std::string& path, const std::string& text) { level.Write(path, text); }

  // A hero whose attributes are the defaults below with `attributes` on top;
  // its first weapon is `weapon` (a content path).
  Player* MakeHero(const std::map<std::string, float>& attributes = {},
                   const std::string& weapon = "config/weapons/Bow.json", engine::Vector3 at = {0, 0, 0}) {
    const std::string n = std::to_string(++_heroes);
    level.Write("config/hero" + n + ".json", support::LevelBuilder::HeroConfig(attributes, weapon));
    level.Write("templates/hero" + n + ".json",
                support::LevelBuilder::HeroTemplate(
                    "config/hero" + n + ".json",
                    {{"scale", {1.5, 1.5, 1.5}},
                     {"components",
                      {{{"$type", "SpriteRenderer"}, {"sprite", "heroes/knight/idle_0"}},
                       {{"$type", "Animator"}, {"controller", "templates/heroes/KnightAnimator.json"}}}}}));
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

  static std::string Describe(const engine::LoadReport& report) { return support::LevelBuilder::Describe(report); }

  void Frame(int frames = 1, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) {
      engine::Input::BeginFrame();
      engine.Frame(dt);
    }
  }

  support::LevelBuilder level{engine, support::LevelBuilder::ScratchFolder("hf-hero"), {ContentDir()}};
  engine::AssetDatabase& assets = level.assets;
  engine::PhysicsWorld& physics = level.physics;

 private:
  int _heroes = 0;
};

}  // namespace test
