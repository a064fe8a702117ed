#pragma once
// A level for the weapons' tests: a real engine with physics, a tilted main
// camera over a 1280 x 720 screen, a ground for the navigation only (nothing
// stands on it), a pool, and a hero (an object with the magnet child and a
// nearest-enemy finder) at the origin. The enemies are target dummies that
// stand still with plenty of hit points (damage 1 per hit, so a hit count is
// the hit points lost). Templates and weapon levels are written as JSON into
// the level builder's folder and loaded through its asset database; the
// weapon numbers and charges are built by hand, as a weapon controller would
// build them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TargetDummy.h"
#include "engine/assets/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/Screen.h"
#include "game/combat/CombatRegistration.h"
#include "game/combat/MagnetCollider.h"
#include "game/combat/NeariestColliders.h"
#include "game/config/ConfigRegistration.h"
#include "game/foundation/FoundationRegistration.h"
#include "game/foundation/LayerEnum.h"
#include "game/foundation/PoolManager.h"
#include "game/weapons/ChargeInfo.h"
#include "game/weapons/WeaponData.h"
#include "game/weapons/WeaponFiring.h"
#include "game/weapons/WeaponsRegistration.h"
#include "support/EngineFixture.h"
#include "support/level/LevelBuilder.h"

namespace test {

using engine::Json;
using engine::Vector3;

class WeaponsFixture : public EngineFixture {
 protected:
  static constexpr float kEnemyHp = 1000;

  WeaponsFixture() {
    engine::RegisterCoreTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    RegisterFoundationTypes();
    RegisterConfigTypes();
    RegisterCombatTypes();
    RegisterWeaponsTypes();
    WeaponFiring::Install();
    for (int layer = 0; layer < 32; ++layer) physics.IgnoreLayerCollision(static_cast<int>(LayerEnum::Ground), layer);
    engine::Screen::SetSize(1280, 720);

    camera = support::LevelBuilder::MakeMainCamera();
    ground = support::LevelBuilder::MakeGround(static_cast<int>(LayerEnum::Ground));

    pool = engine::GameObject::Create("Pool")->AddComponent<PoolManager>();

    hero = engine::GameObject::Create("Hero");
    hero->SetLayer(static_cast<int>(LayerEnum::Character));
    auto* magnetObject = engine::GameObject::Create("Magnet", hero->GetTransform());
    magnetObject->SetLayer(static_cast<int>(LayerEnum::Magnet));
    magnetObject->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
    magnetObject->AddComponent<MagnetCollider>();
    finder = hero->AddComponent<NeariestColliders>();

    data = std::make_shared<WeaponData>();
    data->SetWeaponDamage(1);
    data->SetKnockbackPower(0);
    data->SetScaleMod(1);
    data->SetCharges(1);
    data->SetLifeTime(5);
  }

  void Write(const std::string& path, const Json& json) { level.Write(path, json); }

  template <class T>
  std::shared_ptr<T> Load(const std::string& path) {
    engine::LoadReport r;
    auto asset = level.assets.Load<T>(path, r);
    for (const auto& issue : r.Issues()) {
      if (!issue.warning) ADD_FAILURE() << issue.ToString();
    }
    return asset;
  }

  TargetDummy* Spawn(const Vector3& at) { return TargetDummy::Create(at, kEnemyHp); }
  static int Hits(const TargetDummy* enemy) { return static_cast<int>(kEnemyHp - enemy->CurrentHp() + 0.5f); }

  ChargeInfo Charge(int chargeNumber = 0) {
    ChargeInfo info;
    info.ChargeNumber = chargeNumber;
    info.Pool = pool;
    info.Data = data;
    info.Parent = hero->GetTransform();
    info.NearestColliders = finder;
    info.ParentMoveDirection = Vector3(0, 0, 1);
    return info;
  }

  // A template written into the test's content and loaded.
  const engine::GameObject* Template(const std::string& name, const Json& root) {
    const std::string path = "templates/" + name + ".json";
    Json r = root;
    r["name"] = name;
    Write(path, {{"$type", "Template"}, {"root", r}});
    auto tpl = Load<engine::Template>(path);
    templates.push_back(tpl);
    return tpl ? tpl->Root() : nullptr;
  }
  // A round damage area of the given radius, its trigger off until it strikes.
  const engine::GameObject* AreaTemplate(const std::string& name, float radius) {
    return Template(name, {{"layer", "Projectile"},
                           {"components",
                            {{{"$type", "SphereCollider"}, {"isTrigger", true}, {"radius", radius}, {"enabled", false}},
                             {{"$type", "DamageArea"}, {"_collider", "."}}}}});
  }

  support::LevelBuilder level{engine, support::LevelBuilder::ScratchFolder("hf-weapons"), {}};
  engine::PhysicsWorld& physics = level.physics;
  engine::Camera* camera = nullptr;
  engine::GameObject* ground = nullptr;
  PoolManager* pool = nullptr;
  engine::GameObject* hero = nullptr;
  NeariestColliders* finder = nullptr;
  std::shared_ptr<WeaponData> data;
  std::vector<std::shared_ptr<engine::Template>> templates;
};

}  // namespace test
