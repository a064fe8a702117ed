// How each kind of weapon level fires a charge: where areas are placed for
// every placement (the two ordered columns included), the star volley and its
// shot counter running on, the thrown flask leaving its area where it lands,
// the lasting effect on the hero, and a level without its template.

#include <gtest/gtest.h>

#include <cmath>

#include "WeaponsFixture.h"
#include "engine/core/Random.h"
#include "game/config/AreaDamageWeaponConfig.h"
#include "game/config/ProjectileWeaponConfig.h"
#include "game/config/ThrowableAreaDamageWeaponConfig.h"
#include "game/config/WeaponSetConfig.h"
#include "game/weapons/ContiniousFXWeaponRule.h"
#include "game/weapons/DamageArea.h"
#include "game/weapons/ExplodingBullet.h"
#include "game/weapons/ForwardMovement.h"
#include "game/weapons/WeaponUpgradeData.h"

namespace {

using test::Json;
using test::TargetDummy;
using test::Vector3;

// Writes weapon levels as JSON, loads them, fires single charges and looks up in the scene what
// came out. The order matters: the template is written first, then the level that names it, then
// `data` is set up from the level, and only then is the charge made and fired. A firing returns
// nothing to inspect, so tests search for the active areas, bullets or movements. The pool, the
// hero and the enemy finder are shared within a test, so earlier shots stay in the scene unless
// the test ends them.
class WeaponFiringTest : public test::WeaponsFixture {
 protected:
  template <class T>
  std::shared_ptr<T> Level(const std::string& name, const Json& fields) {
    // The file is written and then loaded by the same path, so two different levels in one test
    // need different names.
    Write("weapons/" + name + ".json", fields);
    return Load<T>("weapons/" + name + ".json");
  }
  std::shared_ptr<AreaDamageWeaponConfig> AreaLevel(const std::string& placement, const Json& extra = {}) {
    // The level refers to this template by its path, so it has to exist before the level is loaded
    // and fired.
    AreaTemplate("Slash", 1);
    Json fields = {{"$type", "AreaDamageWeaponConfig"},
                   {"_areaSpawnType", placement},
                   {"_radius", 3},
                   {"_distance", 2},
                   {"_periodicDamageCooldown", 0},
                   {"_objectPrefab", "templates/Slash.json"}};
    // A left-out `extra` is a null value rather than an empty object, and update() throws on null.
    // Given fields replace defaults of the same name.
    if (extra.is_object()) fields.update(extra);
    // The running number gives each level a file of its own: area1.json, area2.json and so on.
    return Level<AreaDamageWeaponConfig>("area" + std::to_string(++_levels), fields);
  }
  const engine::GameObject* ShotTemplate() {
    // Saved as templates/Bolt.json, the path the levels below name; callers need only the file and
    // ignore the result.
    return Template("Bolt", {{"layer", "Projectile"},
                             {"components",
                              {{{"$type", "Rigidbody"}, {"isKinematic", true}},
                               {{"$type", "SphereCollider"}, {"isTrigger", true}, {"radius", 0.2}},
                               {{"$type", "Bullet"}},
                               {{"$type", "ForwardMovement"}, {"_rb", "."}}}}});
  }
  // Fires one charge of the level, with the weapon numbers set up from it.
  DamageArea* FireArea(AreaDamageWeaponConfig& level, int chargeNumber = 0) {
    // Comes before the charge, so that the charge is fired with this level's numbers and not with
    // those of the level fired before.
    data->Setup(level);
    ChargeInfo info = Charge(chargeNumber);
    level.FireCharge(info);
    return LastArea();
  }
  // Picks the active area with the highest instance id, taken as the newest, since areas of
  // earlier firings may still be there. Gives null when no area is active, which the last test
  // relies on.
  DamageArea* LastArea() {
    DamageArea* last = nullptr;
    for (auto* a : engine::FindObjectsOfType<DamageArea>()) {
      if (a->GetGameObject()->IsActiveInHierarchy() && (!last || a->GetInstanceID() > last->GetInstanceID())) last = a;
    }
    return last;
  }
  // Starts at 0 for each test, because the framework builds a new fixture every time. The lasting
  // effect's test depends on it when it names weapons/area1.json.
  int _levels = 0;
};

TEST_F(WeaponFiringTest, AreasArePlacedOnTheGroundAsTheirPlacementSays) {
  // The height of 0.7 is there to be dropped: the areas must lie at y 0, not at the hero's height.
  hero->GetTransform()->SetPosition(Vector3(4, 0.7f, -2));
  TargetDummy* enemy = Spawn(Vector3(6, 0, 0));
  Step(2);
  // The enemy is (2, 2) away from the hero on the ground, about 2.83, and so just inside this
  // reach of 3.
  finder->SetRadius(3);
  finder->ForceUpdate();

  // Although an enemy is in reach, ClosestEnemyInRadius places the area at the hero, just as None
  // does.
  for (const char* atHero : {"None", "ClosestEnemyInRadius"}) {
    EXPECT_EQ(FireArea(*AreaLevel(atHero))->GetTransform()->GetPosition(), Vector3(4, 0, -2)) << atHero;
  }
  // Read after the physics steps instead of using the spawn point, so the comparison holds even if
  // the body has shifted a little.
  const Vector3 at = enemy->GetTransform()->GetPosition();
  EXPECT_EQ(FireArea(*AreaLevel("RandomEnemyInRadius"))->GetTransform()->GetPosition(), Vector3(at.x, 0, at.z));

  auto randomPoint = AreaLevel("RandomPointInRadius");
  for (int i = 0; i < 20; ++i) {
    const Vector3 p = FireArea(*randomPoint)->GetTransform()->GetPosition();
    EXPECT_EQ(p.y, 0);
    // The distance on the ground from the hero at (4, -2), with a little room for rounding.
    EXPECT_LE(std::hypot(p.x - 4, p.z + 2), 3.0f + 1e-4f);
  }
  // No enemy in reach: a random point in the radius instead.
  enemy->GetGameObject()->SetActive(false);
  Step(2);
  // The finder keeps its last result, so without a new search the enemy just switched off could
  // still be picked.
  finder->ForceUpdate();
  const Vector3 p = FireArea(*AreaLevel("RandomEnemyInRadius"))->GetTransform()->GetPosition();
  EXPECT_LE(std::hypot(p.x - 4, p.z + 2), 3.0f + 1e-4f);

  DamageArea* aura = FireArea(*AreaLevel("FollowCaster"));
  EXPECT_EQ(aura->GetTransform()->GetParent(), hero->GetTransform());
  hero->GetTransform()->SetPosition(Vector3(10, 0.7f, 10));
  // The hero stays at height 0.7 while it moves, so the child has to sit 0.7 below it to remain at
  // y 0.
  EXPECT_EQ(aura->GetTransform()->GetPosition(), Vector3(10, 0, 10)) << "it moves with the hero, on the ground";
}

TEST_F(WeaponFiringTest, OrderedAreasFillTwoColumnsBesideTheHeroStartingOnTheSideItMovedTowards) {
  auto level = AreaLevel("OrderedInRadius", {{"_charges", 4}});
  // The test camera looks along +Z, so its right axis is +X.
  struct Case {
    float headingX;
    int charge;
    Vector3 position;
    float yaw;
  };
  // Radius 3 gives the columns at x 3 and -3, and distance 2 the spacing of the rows. Four charges
  // make two rows centred on the hero, at z -1 and 1. Even charges go to the side of the heading
  // and odd ones opposite, so charge 2 heading right is at (3, 0, 1). The yaw belongs to the side,
  // not to the charge: 0 on the right, 180 on the left.
  const Case cases[] = {
      {1, 0, {3, 0, -1}, 0},    {1, 1, {-3, 0, -1}, 180}, {1, 2, {3, 0, 1}, 0}, {1, 3, {-3, 0, 1}, 180},
      {-1, 0, {-3, 0, -1}, 180}, {-1, 1, {3, 0, -1}, 0},
  };
  for (const Case& c : cases) {
    data->Setup(*level);
    ChargeInfo info = Charge(c.charge);
    // FireArea leaves the heading as the charge has it, so this test fires by hand to set its own.
    info.ParentMoveDirection = Vector3(c.headingX, 0, 0);
    level->FireCharge(info);
    DamageArea* area = LastArea();
    const Vector3 p = area->GetTransform()->GetPosition();
    EXPECT_NEAR(p.x, c.position.x, 1e-4f) << c.headingX << " charge " << c.charge;
    EXPECT_NEAR(p.z, c.position.z, 1e-4f) << c.headingX << " charge " << c.charge;
    const Vector3 forward = area->GetTransform()->Forward();
    // The z part of the forward direction is the cosine of the yaw, which is enough to tell 0 from
    // 180.
    EXPECT_NEAR(forward.z, c.yaw == 0 ? 1 : -1, 1e-4f) << c.headingX << " charge " << c.charge;
  }
}

TEST_F(WeaponFiringTest, AStarVolleyTakesTheDiagonalsInTurnAndItsCounterRunsOn) {
  ShotTemplate();
  auto level = Level<ProjectileWeaponConfig>("star", {{"$type", "ProjectileWeaponConfig"},
                                                      {"_target", "FourSideStar45Degree"},
                                                      {"_numberOfShotsPerCharge", 4},
                                                      {"_projectilePrefab", "templates/Bolt.json"}});
  const float h = std::sqrt(0.5f);
  // Clockwise from 45 degrees, in the order the shot counter goes through them.
  const Vector3 diagonals[] = {{h, 0, h}, {h, 0, -h}, {-h, 0, -h}, {-h, 0, h}};
  auto volley = [&] {
    data->Setup(*level);
    ChargeInfo info = Charge();
    level->FireCharge(info);
    std::vector<ForwardMovement*> shots;
    for (auto* m : engine::FindObjectsOfType<ForwardMovement>()) {
      // Projectiles from an earlier volley may still be in the scene, but they no longer move.
      if (m->IsMoving) shots.push_back(m);
    }
    // The instance ids put the shots in firing order, which the comparison by index below needs.
    std::sort(shots.begin(), shots.end(), [](auto* a, auto* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return shots;
  };
  auto first = volley();
  ASSERT_EQ(first.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(glm::distance(first[i]->Direction, diagonals[i]), 0, 1e-4f) << i;
    EXPECT_NEAR(first[i]->GetTransform()->GetPosition().y, 0.5f, 1e-4f) << "shots start above the hero's feet";
  }
  EXPECT_EQ(level->ShotsCount(), 4);
  // Ends the first volley, so that the second search finds only its own four shots.
  for (auto* m : first) m->GetComponent<Bullet>()->SetInactive();

  // The counter is the level's, not the run's: it goes on where it stopped.
  level->SetShotsCount(5);
  auto shifted = volley();
  ASSERT_EQ(shifted.size(), 4u);
  EXPECT_NEAR(glm::distance(shifted[0]->Direction, diagonals[1]), 0, 1e-4f);
  EXPECT_NEAR(glm::distance(shifted[3]->Direction, diagonals[0]), 0, 1e-4f);
}

TEST_F(WeaponFiringTest, AProjectileTheLifeTimeTookBackIsSubscribedOnceWhenReused) {
  ShotTemplate();
  auto level = Level<ProjectileWeaponConfig>("bolt", {{"$type", "ProjectileWeaponConfig"},
                                                      {"_target", "HeroDirection"},
                                                      {"_lifeTime", 0.1},
                                                      {"_projectilePrefab", "templates/Bolt.json"}});
  data->Setup(*level);
  Bullet* first = nullptr;
  for (int shot = 0; shot < 3; ++shot) {
    ChargeInfo info = Charge();
    level->FireCharge(info);
    Bullet* bullet = nullptr;
    // Takes whichever bullet comes last in the search, which is clear only as long as the pool has
    // made a single copy.
    for (auto* b : engine::FindObjectsOfType<Bullet>()) bullet = b;
    ASSERT_TRUE(bullet);
    if (!first) first = bullet;
    EXPECT_EQ(bullet, first) << "the pool hands out the same copy";
    // If the subscription were left behind when the life time ends a flight, this would grow to 2
    // and 3 on the later shots.
    EXPECT_EQ(bullet->OnSetInactive.Count(), 1u);
    StepSeconds(0.2f);  // its life time ends: the pool takes it back
    EXPECT_FALSE(bullet->GetGameObject()->IsActiveSelf());
  }
}

TEST_F(WeaponFiringTest, AThrownFlaskLeavesItsAreaWhereItLands) {
  physics.IgnoreLayerCollision(static_cast<int>(LayerEnum::Ground), static_cast<int>(LayerEnum::Projectile), false);
  AreaTemplate("Flames", 1.5f);
  Template("Flask", {{"layer", "Projectile"},
                     {"components",
                      {{{"$type", "Rigidbody"}, {"isKinematic", true}},
                       {{"$type", "SphereCollider"}, {"isTrigger", true}, {"radius", 0.2}},
                       {{"$type", "ExplodingBullet"}},
                       {{"$type", "ForwardMovement"}, {"_rb", "."}}}}});
  auto level = Level<ThrowableAreaDamageWeaponConfig>("flask", {{"$type", "ThrowableAreaDamageWeaponConfig"},
                                                                {"_targetType", "RandomPositionInRadius"},
                                                                {"_spawnRadius", 4},
                                                                {"_projectileSpeed", 10},
                                                                {"_projectileLifeTime", 3},
                                                                {"_projectileStartPositionOffset", {0, 1, 0}},
                                                                {"_lifeTime", 2},
                                                                {"_projectilePrefab", "templates/Flask.json"},
                                                                {"_damageAreaPrefab", "templates/Flames.json"}});
  // Fixes the random landing point, so that each run throws to the same place.
  engine::Random::InitState(5);
  data->Setup(*level);
  ChargeInfo info = Charge();
  level->FireCharge(info);
  auto* flask = engine::FindObjectsOfType<ExplodingBullet>()[0];
  DamageArea* area = flask->GetDamageArea();
  ASSERT_TRUE(area);
  EXPECT_FALSE(area->GetGameObject()->IsActiveSelf()) << "the area waits for the landing";
  EXPECT_NEAR(flask->GetTransform()->GetPosition().y, 1, 1e-4f);

  // The target is at most 4 away and 1 below, so the path is no longer than about 4.12 units, or
  // 0.41 s at speed 10. The flask has landed by now, and the area's 2 s are not over.
  StepSeconds(1);
  EXPECT_FALSE(flask->GetGameObject()->IsActiveSelf()) << "it burst on the ground";
  ASSERT_TRUE(area->GetGameObject()->IsActiveSelf());
  const Vector3 p = area->GetTransform()->GetPosition();
  EXPECT_EQ(p.y, 0);
  EXPECT_LE(std::hypot(p.x, p.z), 4.0f + 0.5f) << "near the point it flew to";
  // 3.1 s after the throw, which covers the longest flight of 0.41 s plus the area's 2 s.
  StepSeconds(2.1f);
  EXPECT_FALSE(area->GetGameObject()->IsActiveSelf()) << "back in the pool after its life time";
}

TEST_F(WeaponFiringTest, ALastingEffectSitsOnTheHeroAndGrowsWithTheWeapon) {
  Template("Ring", {{"scale", {2, 2, 2}}});
  Write("rules/ring.json", {{"$type", "ContiniousFXWeaponRule"}, {"_fxPrefab", "templates/Ring.json"}});
  auto rule = Load<ContiniousFXWeaponRule>("rules/ring.json");
  auto level = AreaLevel("FollowCaster");
  // Names the file that the AreaLevel call just above has written; another AreaLevel call before
  // it would change the number.
  Write("weapons/aura.json", {{"$type", "WeaponSetConfig"}, {"_id", 9}, {"_weapons", {"weapons/area1.json"}}});
  WeaponUpgradeData upgrade(Load<WeaponSetConfig>("weapons/aura.json"));
  data->Setup(*level);
  rule->Execute(*hero->GetTransform(), upgrade, *data, *pool);
  engine::GameObject* fx = rule->Fx();
  ASSERT_TRUE(fx);
  EXPECT_EQ(fx->GetTransform()->GetParent(), hero->GetTransform());
  EXPECT_EQ(fx->GetTransform()->GetLocalPosition(), Vector3(0, 0, 0));
  data->SetScaleMod(1.5f);
  // The effect takes on its new size when this event is raised, so the test raises it by hand
  // after changing the scale.
  data->OnDataUpdate.Invoke(data.get());
  // The template's own scale of 2 times the weapon's 1.5.
  EXPECT_EQ(fx->GetTransform()->GetLocalScale(), Vector3(3, 3, 3));
}

TEST_F(WeaponFiringTest, ALevelWithoutItsTemplateSaysWhichFieldAndFiresNothing) {
  auto level = Level<AreaDamageWeaponConfig>("bare", {{"$type", "AreaDamageWeaponConfig"}});
  // Starts after the level has loaded, so the message has to come from setting up or firing it.
  engine::LogCapture log;
  data->Setup(*level);
  ChargeInfo info = Charge();
  level->FireCharge(info);
  EXPECT_TRUE(log.Contains("weapons/bare.json"));
  EXPECT_TRUE(log.Contains("_objectPrefab is not set"));
  EXPECT_EQ(LastArea(), nullptr);
}

}  // namespace
