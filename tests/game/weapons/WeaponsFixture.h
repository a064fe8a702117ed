#pragma once
// The arena's test level with weapons: enemies that stand still with plenty
// of hit points (damage 1 per hit, so a hit count is the hit points lost),
// the weapon components registered, and weapon numbers and charges built by
// hand, as a weapon controller would build them.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "game/arena/ArenaFixture.h"
#include "game/combat/NeariestColliders.h"
#include "game/hero/HeroRegistration.h"
#include "game/weapons/ChargeInfo.h"
#include "game/weapons/WeaponData.h"
#include "game/weapons/WeaponFiring.h"
#include "game/weapons/WeaponsRegistration.h"

namespace test {

class WeaponsFixture : public ArenaFixture {
 protected:
  static constexpr float kEnemyHp = 1000;

  WeaponsFixture() {
    RegisterWeaponsTypes();
    WeaponFiring::Install();
    RegisterHeroTypes();
    EnemyKind("Grunt", {{"_hp", kEnemyHp}, {"_speed", 0}});
    data = std::make_shared<WeaponData>();
    data->SetWeaponDamage(1);
    data->SetKnockbackPower(0);
    data->SetScaleMod(1);
    data->SetCharges(1);
    data->SetLifeTime(5);
    finder = hero->AddComponent<NeariestColliders>();
  }

  void SetUp() override { StartArena(Arena()); }

  Enemy* Spawn(const Vector3& at) {
    Enemy* enemy = arena->SpawnEnemy();
    EXPECT_TRUE(enemy);
    if (enemy) enemy->Agent()->Warp(at);
    return enemy;
  }
  static int Hits(const Enemy* enemy) { return static_cast<int>(kEnemyHp - enemy->CurrentHp() + 0.5f); }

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

  std::shared_ptr<WeaponData> data;
  NeariestColliders* finder = nullptr;
  std::vector<std::shared_ptr<engine::Template>> templates;
};

}  // namespace test
