// Projectiles in flight: how many hits they survive, what walls do to them
// (stop, pass, ricochet), the knockback chance, the aiming of every target,
// the boomerang's turn, the orbit's start angles, the thrown projectile that
// explodes only on enemies, walls and the ground, and the freeze chance.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "WeaponsFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/weapons/BoomerangMovement.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/DamageArea.h"
#include "game/weapons/ExplodingBullet.h"
#include "game/weapons/ForwardMovement.h"
#include "game/weapons/FreezeBulletModifier.h"
#include "game/weapons/OrbitMovement.h"

namespace {

using test::Json;
using test::TargetDummy;
using test::Vector3;

// Builds projectile templates from JSON, fires pooled copies at dummies and walls, steps the game
// and reads back hits, direction and whether the copy is still active. The weapon numbers live in
// the fixture's shared `data`, so a test sets them before the Fire or Aim call they are meant for.
// Tests of aiming alone use Aim, which sets up one movement and reads its direction without flying
// it. Rounds that fire into the same scene hand their copies back and kill their dummies before
// the next round. At speed 10 one step of 0.02 s moves a projectile 0.2 units, which the position
// tolerances have to allow for.
constexpr float kStep = 0.02f;  // one fixed step per frame

class ProjectilesTest : public test::WeaponsFixture {
 protected:
  // These are starting values only: a straight shot along the heading at 10 units per second.
  // Tests override them one by one, so a changed default here shifts the distances and times many
  // of them count on.
  ProjectilesTest() {
    data->SetWeaponType(WeaponType::ProjectileShot);
    data->SetTarget(ProjectileWeaponTarget::HeroDirection);
    data->SetProjectileSpeed(10);
  }

  // A projectile template: kinematic body, trigger ball, the projectile
  // component and a movement, with `extra` components after them.
  const engine::GameObject* Projectile(const std::string& name, const char* bullet = "Bullet",
                                       const Json& movement = {{"$type", "ForwardMovement"},
                                                               {"_rb", "."},
                                                               {"_rotateToDirection", true}},
                                       const Json& extra = Json::array()) {
    // The bullet component comes before the movement, and `extra` goes behind both. A test that
    // needs a component ahead of the bullet has to write its template out itself, as the freeze
    // test does.
    Json components = {{{"$type", "Rigidbody"}, {"isKinematic", true}},
                       {{"$type", "SphereCollider"}, {"isTrigger", true}, {"radius", 0.3}},
                       {{"$type", bullet}},
                       movement};
    for (const Json& c : extra) components.push_back(c);
    return Template(name, {{"layer", "Projectile"}, {"components", components}});
  }

  // Holds plain pointers into a pooled copy and owns nothing. Once the copy is back in the pool
  // the next Fire may return the same object, so an old Shot then describes the new flight.
  struct Shot {
    Bullet* bullet = nullptr;
    BaseMovement* movement = nullptr;
    bool Active() const { return bullet->GetGameObject()->IsActiveSelf(); }
    Vector3 Position() const { return bullet->GetTransform()->GetPosition(); }
  };

  // Fires one projectile as a projectile weapon does: set-up, movement
  // set-up, start position (the hero's plus `offset`), start. A thrown
  // projectile is placed before its movement's set-up, as the throw does.
  Shot Fire(const engine::GameObject* tpl, Vector3 offset = Vector3(0, 0.5f, 0), bool thrown = false) {
    Shot shot;
    engine::GameObject* go = pool->GetFromPool(tpl, 2);
    shot.bullet = go->GetComponent<Bullet>();
    shot.movement = go->GetComponent<BaseMovement>();
    ChargeInfo info = Charge();
    // HeroDirection takes its direction from here, so a test steers a shot by changing `heading`
    // before it fires.
    info.ParentMoveDirection = heading;
    shot.bullet->Setup(info);
    // A throw aims from where the projectile stands, so it has to be placed before the set-up
    // picks the direction. From (4, 2, 0) to the hero's feet that gives (-4, -2, 0) before
    // normalising.
    if (thrown) shot.movement->SetStartPosition(info, offset);
    shot.movement->Setup(info);
    if (!thrown) shot.movement->SetStartPosition(info, offset);
    shot.movement->StartMovement();
    return shot;
  }

  // The direction a straight movement picks for the charge, fired from the hero.
  Vector3 Aim(int shotsCount = 0) {
    // Made on first use and kept for later calls. It has no body and is not started, because the
    // set-up alone already picks the direction.
    if (!aimer) aimer = engine::GameObject::Create("Aimer")->AddComponent<ForwardMovement>();
    ChargeInfo info = Charge();
    info.ShotsCount = shotsCount;
    info.ParentMoveDirection = heading;
    aimer->Setup(info);
    return aimer->Direction;
  }

  // The box is centred on `at`, so a wall at x 3 that is 1 thick has its near face at x 2.5.
  // Nothing removes it here; a test that needs the space free again destroys it.
  engine::GameObject* Wall(const Vector3& at, const Vector3& size) {
    auto* wall = engine::GameObject::Create("Wall");
    wall->SetLayer(static_cast<int>(LayerEnum::Obstacle));
    wall->GetTransform()->SetPosition(at);
    wall->AddComponent<engine::BoxCollider>()->SetSize(size);
    return wall;
  }

  // Compares component by component without normalising, so a wrong length fails as well as a
  // wrong angle. That is why it can also check positions.
  static void ExpectDirection(const Vector3& actual, const Vector3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
  }

  // Need not have length 1: the wall test sets (1, 0, 1) and expects a unit direction from the
  // movement.
  Vector3 heading{1, 0, 0};
  ForwardMovement* aimer = nullptr;
};

TEST_F(ProjectilesTest, PenetrationIsTheNumberOfFurtherEnemiesAProjectileSurvives) {
  struct Case {
    int penetration;
    std::vector<int> hits;  // per enemy along the line
  };
  // With penetration 2 the projectile survives the enemies at x 2 and 4, ends on the one at 6, and
  // the one at 8 stays unhurt. With 0 the first hit already ends it.
  const Case cases[] = {{0, {1, 0, 0, 0}}, {2, {1, 1, 1, 0}}};
  const auto* tpl = Projectile("Arrow");
  for (const Case& c : cases) {
    data->SetPenetration(c.penetration);
    std::vector<TargetDummy*> line;
    for (int i = 0; i < 4; ++i) line.push_back(Spawn(Vector3(2.0f + 2.0f * i, 0, 0)));
    Step(2);
    Shot shot = Fire(tpl);
    int inactivations = 0;
    // Counts how often the projectile reports its end, which must be once even though it had met
    // several enemies by then.
    const auto token = shot.bullet->OnSetInactive.Add([&] { ++inactivations; });
    // 1.5 s at speed 10 is 15 units, well past the last enemy at x 8, so an enemy without a hit
    // was spared and not merely out of reach.
    StepSeconds(1.5f, kStep);
    std::vector<int> hits;
    for (TargetDummy* e : line) hits.push_back(Hits(e));
    EXPECT_EQ(hits, c.hits) << "penetration " << c.penetration;
    EXPECT_FALSE(shot.Active()) << "penetration " << c.penetration;
    EXPECT_EQ(inactivations, 1) << "penetration " << c.penetration;
    // The handler refers to `inactivations`, a local of this round. Left on the pooled copy, it
    // would run in the next round with a dangling reference.
    shot.bullet->OnSetInactive.Remove(token);
    pool->ReturnToPool(shot.bullet->GetGameObject());
    // Survivors would otherwise stand in the next round's line and take its hits.
    for (TargetDummy* e : line) e->Kill();
  }
}

TEST_F(ProjectilesTest, AWallStopsTheProjectileUnlessItMayPassOrBounceWhileItHasPenetrationLeft) {
  struct Case {
    const char* name;
    bool penetrateWalls;
    bool wallRicochet;
    int penetration;
    bool survives;
    Vector3 direction;  // afterwards, when it survives
  };
  // Fired along (1, 0, 1) at a wall whose face looks down -X.
  const float h = std::sqrt(0.5f);
  // The first row shows that penetration alone does not open a wall; one of the two flags is
  // needed as well. For the ricochet the face's normal is (-1, 0, 0), so mirroring (h, 0, h) turns
  // only the x part round and gives (-h, 0, h).
  const Case cases[] = {
      {"plain wall, penetration left", false, false, 2, false, {}},
      {"passes, one penetration used", true, false, 1, true, {h, 0, h}},
      {"passes, none left", true, false, 0, false, {}},
      {"ricochet, mirrored off the face", false, true, 1, true, {-h, 0, h}},
      {"ricochet, none left", false, true, 0, false, {}},
  };
  heading = Vector3(1, 0, 1);
  const auto* tpl = Projectile("Arrow");
  // One wall serves all the cases. It reaches from z -20 to 20, so the diagonal flight cannot slip
  // past its end.
  Wall(Vector3(3, 0.5f, 0), Vector3(1, 2, 40));
  for (const Case& c : cases) {
    data->SetPenetrateWalls(c.penetrateWalls);
    data->SetWallRicochet(c.wallRicochet);
    data->SetPenetration(c.penetration);
    Shot shot = Fire(tpl);
    auto* movement = static_cast<ForwardMovement*>(shot.movement);
    // The flight covers 5 units, about 3.5 along each axis. The ball of radius 0.3 touches the
    // face at x 2.5 when its centre is at 2.2, so the meeting lies well inside this time.
    StepSeconds(0.5f, kStep);
    ASSERT_EQ(shot.Active(), c.survives) << c.name;
    if (c.survives) {
      ExpectDirection(movement->Direction, c.direction, c.name);
      // Bullet and movement each keep a count of their own, both starting from the weapon's 1
      // here. The bullet's is used up in both surviving cases, while the movement's stays at 1
      // after a pass and drops to 0 after a ricochet.
      EXPECT_EQ(shot.bullet->PenetrationCount(), 0) << c.name;
      EXPECT_EQ(movement->PenetrationCount(), c.wallRicochet ? 0 : 1) << c.name << ": only a ricochet uses one up";
      const Vector3 v = movement->Body()->GetVelocity();
      // The body's velocity is the direction times the speed of 10, so dividing by 10 must give
      // the unit direction back.
      ExpectDirection(v / 10.0f, c.direction, std::string(c.name) + ": flies on that way");
      ExpectDirection(shot.bullet->GetTransform()->Forward(), c.direction, std::string(c.name) + ": and faces it");
    }
    pool->ReturnToPool(shot.bullet->GetGameObject());
  }
}

TEST_F(ProjectilesTest, AnEnemyRicochetMirrorsOffTheEnemyAheadOrTurnsWhenTheRayMissesIt) {
  data->SetEnemyRicochet(true);
  data->SetPenetration(1);
  const auto* tpl = Projectile("Arrow");

  // Low enough for the ray along the flight to pass through the enemies' balls.
  const Vector3 low(0, 0.2f, 0);
  // Head on: the ray finds the enemy's ball, whose normal points straight back.
  TargetDummy* ahead = Spawn(Vector3(3, 0, 0));
  Step(2);
  Shot shot = Fire(tpl, low);
  auto* movement = static_cast<ForwardMovement*>(shot.movement);
  StepSeconds(0.4f, kStep);
  ASSERT_TRUE(shot.Active());
  EXPECT_EQ(Hits(ahead), 1);
  ExpectDirection(movement->Direction, Vector3(-1, 0, 0), "mirrored back");
  pool->ReturnToPool(shot.bullet->GetGameObject());
  // Gone before the second half, where it would stand in the way of the grazing shot.
  ahead->Kill();

  // Grazing: the balls touch, but the ray along the flight passes beside the enemy.
  TargetDummy* beside = Spawn(Vector3(3, 0, 0.55f));
  Step(2);
  shot = Fire(tpl, low);
  movement = static_cast<ForwardMovement*>(shot.movement);
  StepSeconds(0.4f, kStep);
  ASSERT_TRUE(shot.Active());
  // The enemy stands 0.55 to the side of the flight. That is less than the two radii together,
  // 0.35 + 0.3, so the balls meet, but more than the enemy's own 0.35, so a ray along the flight
  // misses it.
  EXPECT_EQ(Hits(beside), 1);
  const Vector3 d = movement->Direction;
  EXPECT_NEAR(glm::length(d), 1, 1e-4f);
  // Turned clockwise (seen from above) by a whole number of degrees in [120, 239].
  float turned = glm::degrees(std::atan2(d.x, d.z)) - 90.0f;
  while (turned < 0) turned += 360;
  // atan2(x, z) counts clockwise from +Z, which puts the heading +X at 90, hence the subtraction.
  // A turn of 120 gives a yaw of 210, which atan2 reports as -150; less 90 that is -240, and the
  // loop brings it back to 120.
  EXPECT_GE(turned, 120 - 1e-2f);
  EXPECT_LE(turned, 239 + 1e-2f);
  // The turn must be a whole number of degrees, so the distance to the nearest one may only be
  // rounding error.
  EXPECT_NEAR(turned, std::round(turned), 1e-2f);
}

TEST_F(ProjectilesTest, KnockbackComesWithTheFullPowerAtChanceOneAndNeverAtChanceZero) {
  struct Case {
    float chance;
    float push;
  };
  // Chances 0 and 1 leave nothing to luck, so ten rounds must agree without fixing the random
  // seed.
  const Case cases[] = {{0, 0}, {1, 6}};
  data->SetKnockbackPower(6);
  const auto* tpl = Projectile("Arrow");
  for (const Case& c : cases) {
    data->SetKnockbackChance(c.chance);
    for (int i = 0; i < 10; ++i) {
      TargetDummy* enemy = Spawn(Vector3(2, 0, 0));
      Step(2);
      Shot shot = Fire(tpl);
      // Starts at a value no case expects, so a shot that misses fails even at chance 0, where the
      // expected push is 0.
      float push = -1;
      // Read right at the hit.
      shot.bullet->OnHitEnemy.Add([&](IDamageTaker* hit) {
        // The dummy's own value is -1 until it is hit, so this also needs the event to come after
        // the damage has been dealt.
        if (hit == enemy) push = enemy->knockback;
      });
      StepSeconds(0.3f, kStep);
      EXPECT_NEAR(push, c.push, 1e-3f) << "chance " << c.chance;
      pool->ReturnToPool(shot.bullet->GetGameObject());
      // The handler refers to this round's `push` and `enemy`, and the next round may get the same
      // copy from the pool.
      shot.bullet->OnHitEnemy.Clear();
      enemy->Kill();
    }
  }
}

TEST_F(ProjectilesTest, StarTargetsTakeTheirDirectionFromTheShotCount) {
  const float h = std::sqrt(0.5f);
  struct Case {
    ProjectileWeaponTarget target;
    int shotsCount;
    Vector3 direction;
  };
  // The four-sided star starts at 45 degrees from +Z and turns 90 clockwise per shot, so shot 4 is
  // back at the first diagonal. The sixteen-sided one starts at +Z and turns 22.5 per shot: shot 4
  // is at 90, which is +X, and shot 9 at 202.5, where sine and cosine are those of 22.5 negated.
  const Case cases[] = {
      {ProjectileWeaponTarget::FourSideStar45Degree, 0, {h, 0, h}},
      {ProjectileWeaponTarget::FourSideStar45Degree, 1, {h, 0, -h}},
      {ProjectileWeaponTarget::FourSideStar45Degree, 2, {-h, 0, -h}},
      {ProjectileWeaponTarget::FourSideStar45Degree, 3, {-h, 0, h}},
      {ProjectileWeaponTarget::FourSideStar45Degree, 4, {h, 0, h}},
      {ProjectileWeaponTarget::SixteenSideStar, 0, {0, 0, 1}},
      {ProjectileWeaponTarget::SixteenSideStar, 4, {1, 0, 0}},
      {ProjectileWeaponTarget::SixteenSideStar, 9, {-std::sin(glm::radians(22.5f)), 0, -std::cos(glm::radians(22.5f))}},
  };
  for (const Case& c : cases) {
    data->SetTarget(c.target);
    // Aim still passes the heading +X, but the star ignores it: shot 0 of sixteen points along +Z.
    ExpectDirection(Aim(c.shotsCount), c.direction,
                    "target " + std::to_string(static_cast<int>(c.target)) + ", shot " + std::to_string(c.shotsCount));
  }
}

TEST_F(ProjectilesTest, EnemyTargetsAimFromTheHeroAtAnEnemyAndAtRandomOnTheGroundWithoutOne) {
  const ProjectileWeaponTarget targets[] = {ProjectileWeaponTarget::RandomEnemy,
                                            ProjectileWeaponTarget::ClosestEnemy};
  // With no waiting period between searches, the TryUpdate calls below can refresh the list
  // straight away.
  finder->SetCollidersUpdatePeriod(0);
  for (ProjectileWeaponTarget target : targets) {
    data->SetTarget(target);
    const std::string what = "target " + std::to_string(static_cast<int>(target));
    finder->TryUpdate();
    // Without this the loop could be testing the aim at an enemy instead of the random fallback.
    ASSERT_TRUE(finder->NearestColliders().empty());
    std::vector<Vector3> seen;
    for (int i = 0; i < 8; ++i) {
      const Vector3 d = Aim();
      EXPECT_EQ(d.y, 0) << what;
      EXPECT_NEAR(glm::length(d), 1, 1e-4f) << what;
      seen.push_back(d);
    }
    EXPECT_NE(seen.front(), seen.back()) << what << ": a random direction for each projectile";
  }

  TargetDummy* enemy = Spawn(Vector3(3, 0, 4));
  Step(2);
  finder->TryUpdate();
  // With exactly one enemy in the list the random pick and the closest pick must agree, so both
  // targets can share one expected direction.
  ASSERT_EQ(finder->NearestColliders().size(), 1u);
  aimer = engine::GameObject::Create("Aimer")->AddComponent<ForwardMovement>();
  aimer->GetTransform()->SetPosition(Vector3(-5, 2, 7));  // where it is does not matter
  for (ProjectileWeaponTarget target : targets) {
    data->SetTarget(target);
    // From the hero the enemy lies at (3, 0, 4), at distance 5, which gives (0.6, 0, 0.8).
    // Measured from the aimer it would be (8, -2, -3), so a wrong origin shows up clearly.
    ExpectDirection(Aim(), Vector3(0.6f, 0, 0.8f), "towards the enemy, flat, target " +
                                                        std::to_string(static_cast<int>(target)));
  }
  enemy->Kill();
}

TEST_F(ProjectilesTest, AnUnknownTargetIsReportedForEveryProjectileAndShootsFlatAtRandom) {
  struct Case {
    ProjectileWeaponTarget target;
    bool reported;
  };
  // The first two rows fall back to a random direction with a report. The last two are valid
  // targets and show that no report appears for them, although RandomDirection also shoots at
  // random.
  const Case cases[] = {{ProjectileWeaponTarget::None, true},
                        {static_cast<ProjectileWeaponTarget>(55), true},
                        {ProjectileWeaponTarget::HeroDirection, false},
                        {ProjectileWeaponTarget::RandomDirection, false}};
  for (const Case& c : cases) {
    data->SetTarget(c.target);
    // Created anew for each case, so the count below starts from zero.
    engine::LogCapture log;
    const Vector3 a = Aim();
    const Vector3 b = Aim();
    const auto& errors = log.Errors();
    const long count = std::count_if(errors.begin(), errors.end(), [](const std::string& line) {
      return line.find("Achtung! Not existing Projectile Target") != std::string::npos;
    });
    // Two calls to Aim must give two reports; a message logged only the first time would give 1.
    EXPECT_EQ(count, c.reported ? 2 : 0) << "target " << static_cast<int>(c.target);
    EXPECT_EQ(a.y, 0);
    EXPECT_EQ(b.y, 0);
    if (c.target == ProjectileWeaponTarget::HeroDirection) ExpectDirection(a, heading, "the hero's heading");
  }
}

TEST_F(ProjectilesTest, ScatterTurnsTheDirectionWithinHalfTheAngleEitherWay) {
  data->SetScatterAngle(60);
  // Both start outside what the angle can be, so the first sample replaces them.
  float least = 360, most = -360;
  // If the draw is even, a sixth of the samples falls below -20 and a sixth above 20. Missing one
  // of these ends 200 times in a row is practically impossible, so no fixed seed is needed.
  for (int i = 0; i < 200; ++i) {
    const Vector3 d = Aim();
    const float angle = glm::degrees(std::atan2(d.x, d.z)) - 90.0f;  // 0 along the heading +X
    least = std::min(least, angle);
    most = std::max(most, angle);
    EXPECT_NEAR(glm::length(d), 1, 1e-4f);
  }
  // The small excess over 30 allows for rounding in the rotation and in atan2.
  EXPECT_GE(least, -30.001f);
  EXPECT_LE(most, 30.001f);
  EXPECT_LT(least, -20) << "both sides are used";
  EXPECT_GT(most, 20);
}

TEST_F(ProjectilesTest, ABoomerangStopsHalfItsBackTimeAfterLaunchAndIsBackAtFullSpeedFromItsBackTime) {
  // A back time of 1 s at speed 10 means a velocity falling evenly from +10 to -10 within one
  // second, that is 10 - 20t.
  const auto* tpl = Projectile("Boomerang", "Bullet", {{"$type", "BoomerangMovement"}, {"_rb", "."}, {"_backTime", 1}});
  Step(2);
  Shot shot = Fire(tpl, Vector3(0, 0.5f, 0));
  // The cast relies on the boomerang being a kind of ForwardMovement, which gives access to its
  // body.
  auto* movement = static_cast<ForwardMovement*>(shot.movement);
  const double launch = engine::Time::GameTimeDouble();
  float stoppedAt = -1;
  float farthest = 0;
  while (engine::Time::GameTimeDouble() - launch < 2.0) {
    Step(1, kStep);
    const float t = static_cast<float>(engine::Time::GameTimeDouble() - launch);
    const float vx = movement->Body()->GetVelocity().x;
    farthest = std::max(farthest, shot.Position().x);
    // Keeps only the first step at which the x velocity is no longer positive; later steps on the
    // way back must not overwrite it.
    if (stoppedAt < 0 && vx <= 0) stoppedAt = t;
    // The time between 0.95 and 1.05 s is left unchecked, because the step on which full speed is
    // reached may fall on either side of 1 s.
    if (t < 0.95f) {
      EXPECT_GT(vx, -10 + 0.1f) << "not yet back at full speed at " << t;
    }
    if (t > 1.05f) {
      EXPECT_NEAR(vx, -10, 1e-3f) << "back at full speed at " << t;
    }
  }
  EXPECT_NEAR(stoppedAt, 0.5f, 2.5f * kStep) << "standing still half its back time after launch";
  // Slowing evenly from 10 to 0 in 0.5 s covers 10 * 0.5 / 2 = 2.5 units. The tolerance is two
  // steps at full speed.
  EXPECT_NEAR(farthest, 2.5f, 0.4f);
  EXPECT_LT(shot.Position().x, -2) << "past its start point and on";
}

TEST_F(ProjectilesTest, OrbitsInOrderStartEvenlySpreadAndAlignedToGameTime) {
  struct Case {
    int charges;
    float spacing;  // degrees between consecutive charges
  };
  // The spacing is in whole degrees: 360 / 7 is cut to 51, so the gap from the last charge back to
  // the first is 360 - 6 * 51 = 54.
  const Case cases[] = {{4, 90}, {7, 51}};
  const auto* tpl = Projectile("Saw", "Bullet", {{"$type", "OrbitMovement"}, {"_rb", "."}});
  data->SetRadius(3);
  // For an orbit the projectile speed is an angular speed in degrees per second.
  data->SetProjectileSpeed(90);
  data->SetOrbitSpawnType(OrbitProjectileSpawnType::InOrder);
  // Lets the clock run first, so that the base angle is not 0 and a start angle that ignored the
  // time would fail.
  StepSeconds(0.3f, kStep);
  for (const Case& c : cases) {
    data->SetCharges(c.charges);
    // No step is taken inside the inner loop, so one base angle holds for all the charges of the
    // case.
    const float base = engine::Time::FixedTime() * 90;
    for (int charge = 0; charge < c.charges; ++charge) {
      engine::GameObject* go = pool->GetFromPool(tpl, 2);
      auto* orbit = go->GetComponent<OrbitMovement>();
      ChargeInfo info = Charge(charge);
      go->GetComponent<Bullet>()->Setup(info);
      orbit->Setup(info);
      orbit->SetStartPosition(info, Vector3(0, 0.5f, 0));
      const float expected = base + c.spacing * static_cast<float>(charge);
      EXPECT_NEAR(orbit->CurrentAngle(), expected, 1e-3f) << c.charges << " charges, charge " << charge;
      const float a = glm::radians(expected);
      // The angle runs from +X towards +Z: at 90 degrees the place is (0, 0.5, 3).
      ExpectDirection(go->GetTransform()->GetPosition(), Vector3(3 * std::cos(a), 0.5f, 3 * std::sin(a)),
                      "placed on the circle");
      pool->ReturnToPool(go);
    }
  }
  data->SetOrbitSpawnType(OrbitProjectileSpawnType::None);
  engine::GameObject* go = pool->GetFromPool(tpl, 2);
  // In order, charge 3 of the 7 still set would start 153 degrees past the base angle, so the 0
  // expected below cannot come from a first charge.
  ChargeInfo info = Charge(3);
  auto* orbit = go->GetComponent<OrbitMovement>();
  orbit->Setup(info);
  orbit->SetStartPosition(info, Vector3(0, 0.5f, 0));
  EXPECT_EQ(orbit->CurrentAngle(), 0) << "without an order every charge starts at angle 0";
}

TEST_F(ProjectilesTest, AnOrbitCirclesTheHeroAtItsRadiusAndHeightAndFollowsTheHero) {
  const auto* tpl = Projectile("Saw", "Bullet", {{"$type", "OrbitMovement"}, {"_rb", "."}});
  data->SetRadius(3);
  data->SetProjectileSpeed(180);  // half a turn per second
  Shot shot = Fire(tpl, Vector3(0, 0.5f, 0));
  StepSeconds(0.5f, kStep);
  const Vector3 quarter = shot.Position();
  // The orbit moves 3.6 degrees a step, about 0.19 units on a radius of 3, so 0.2 allows for being
  // one step early or late.
  EXPECT_NEAR(quarter.x, 0, 0.2f);
  EXPECT_NEAR(quarter.z, 3, 0.2f) << "a quarter turn from +X towards +Z";
  EXPECT_NEAR(quarter.y, 0.5f, 1e-4f);
  hero->GetTransform()->SetPosition(Vector3(10, 0, 0));
  for (int i = 0; i < 50; ++i) {
    Step(1, kStep);
    const Vector3 p = shot.Position();
    // The first two steps after the hero's jump are skipped, as the projectile only moves over to
    // the new centre when it is stepped. Its height is checked on all of them.
    if (i > 1) {
      EXPECT_NEAR(glm::length(Vector3(p.x - 10, 0, p.z)), 3, 1e-3f);
    }
    EXPECT_NEAR(p.y, 0.5f, 1e-4f);
  }
}

TEST_F(ProjectilesTest, AThrownProjectilePassesPickUpsAndTheHeroAndExplodesOnTheGround) {
  // Passing false makes ground and projectiles meet; the throw needs this contact to end on the
  // ground.
  physics.IgnoreLayerCollision(static_cast<int>(LayerEnum::Ground), static_cast<int>(LayerEnum::Projectile), false);
  data->SetWeaponType(WeaponType::ThrowableAreaDamage);
  data->SetThrowableTarget(ThrowableTargetType::RandomPositionInRadius);
  data->SetRadius(0);  // lands at the hero's feet
  data->SetProjectileSpeed(5);
  data->SetLifeTime(1);
  // With radius 1 and height 2 the capsule is a ball around (0, 1, 0), standing right on the
  // landing point, so the flask has to enter it to reach the ground.
  auto* body = hero->AddComponent<engine::CapsuleCollider>();
  body->SetRadius(1);
  body->SetHeight(2);
  body->SetCenter(Vector3(0, 1, 0));
  auto* pickUp = engine::GameObject::Create("PickUp");
  pickUp->SetLayer(static_cast<int>(LayerEnum::Collectable));
  // On the flight line: from (4, 2, 0) towards the origin the height is half of x, so the flask
  // passes straight through this point.
  pickUp->GetTransform()->SetPosition(Vector3(3, 1.5f, 0));
  auto* pickUpBall = pickUp->AddComponent<engine::SphereCollider>();
  pickUpBall->SetIsTrigger(true);
  pickUpBall->SetRadius(0.5f);
  TargetDummy* nearby = Spawn(Vector3(1.5f, 0, 1.5f));  // within the blast, off the flight line
  const auto* areaTpl = AreaTemplate("Fire", 2.5f);
  const auto* tpl = Projectile("Flask", "ExplodingBullet");
  Step(2);

  DamageArea* area = pool->GetFromPool<DamageArea>(areaTpl, 1);
  ChargeInfo info = Charge();
  area->Setup(info);
  // The area is already taken from the pool and sized, but stays switched off until the flask
  // explodes and places it.
  area->GetGameObject()->SetActive(false);
  Shot shot = Fire(tpl, Vector3(4, 2, 0), true);
  static_cast<ExplodingBullet*>(shot.bullet)->SetDamageArea(area);
  auto* movement = static_cast<ForwardMovement*>(shot.movement);
  ExpectDirection(movement->Direction, glm::normalize(Vector3(-4, -2, 0)), "down to the hero's feet");

  bool passedPickUp = false, reachedHero = false;
  // The time limit only ends the loop when the flask fails to explode; the flight itself takes
  // less than a second.
  while (shot.Active() && engine::Time::GameTimeDouble() < 5) {
    Step(1, kStep);
    const Vector3 p = shot.Position();
    if (p.x < 2.5f) passedPickUp = true;
    // On the line the height is then 0.55, about 1.19 from the body's centre. That is less than
    // the radii 1 + 0.3, so the two overlap.
    if (p.x < 1.1f) reachedHero = true;
    // Asked again after the step, because the step that ends the flask also switches the area on.
    if (shot.Active()) {
      EXPECT_FALSE(area->GetGameObject()->IsActiveSelf()) << "no blast in the air, at x " << p.x;
    }
  }
  EXPECT_TRUE(passedPickUp);
  EXPECT_TRUE(reachedHero) << "flew on into the hero's body";
  ASSERT_FALSE(shot.Active());
  const Vector3 blast = area->GetTransform()->GetPosition();
  EXPECT_TRUE(area->GetGameObject()->IsActiveSelf());
  EXPECT_EQ(blast.y, 0) << "the area lies on the ground";
  // The ball's radius is 0.3, so its centre is at about that height when it touches the ground.
  EXPECT_LT(shot.Position().y, 0.31f) << "exploded where it met the ground";
  EXPECT_NEAR(blast.x, shot.Position().x, 1e-4f);
  // The area strikes in a physics step after it is fired, so the hit is not there yet when the
  // flask vanishes.
  Step(3, kStep);
  EXPECT_EQ(Hits(nearby), 1) << "the blast hits; the flask itself deals nothing";
  StepSeconds(1.1f, kStep);
  EXPECT_FALSE(area->GetGameObject()->IsActiveSelf()) << "back in the pool after the weapon's life time";
}

TEST_F(ProjectilesTest, AThrownProjectileExplodesOnAnEnemyOrAWallWithoutDamagingItself) {
  physics.IgnoreLayerCollision(static_cast<int>(LayerEnum::Ground), static_cast<int>(LayerEnum::Projectile), false);
  struct Case {
    const char* name;
    bool wall;
  };
  const Case cases[] = {{"enemy", false}, {"wall", true}};
  const auto* areaTpl = AreaTemplate("Fire", 0.5f);
  const auto* tpl = Projectile("Flask", "ExplodingBullet");
  for (const Case& c : cases) {
    // Exactly one of the two obstacles exists per case and the other pointer stays null, which the
    // clean-up below tests for.
    engine::GameObject* wall = c.wall ? Wall(Vector3(3, 0.5f, 0), Vector3(1, 2, 4)) : nullptr;
    TargetDummy* enemy = c.wall ? nullptr : Spawn(Vector3(3, 0, 0));
    Step(2);
    DamageArea* area = pool->GetFromPool<DamageArea>(areaTpl, 1);
    ChargeInfo info = Charge();
    area->Setup(info);
    area->GetGameObject()->SetActive(false);
    Shot shot = Fire(tpl);  // flat along the heading, clear of the ground
    static_cast<ExplodingBullet*>(shot.bullet)->SetDamageArea(area);
    StepSeconds(0.5f, kStep);
    EXPECT_FALSE(shot.Active()) << c.name;
    EXPECT_TRUE(area->GetGameObject()->IsActiveSelf()) << c.name;
    // For the wall this is the near face at 2.5 less the ball's radius of 0.3. The tolerance has
    // room for the 0.2 units of one step.
    EXPECT_NEAR(area->GetTransform()->GetPosition().x, 2.2f, 0.25f) << c.name << ": where it touched";
    if (enemy) {
      EXPECT_EQ(Hits(enemy), 1) << "only the blast hits";
      enemy->Kill();
    }
    // The wall has to go before any further flight along the same line; unlike a dummy it has no
    // Kill.
    if (wall) engine::Destroy(wall);
    pool->ReturnToPool(area->GetGameObject());
    pool->ReturnToPool(shot.bullet->GetGameObject());
  }
}

TEST_F(ProjectilesTest, AThrowThatNeverExplodedGivesItsAreaBackWhenTheCopyIsThrownAgain) {
  const auto* areaTpl = AreaTemplate("Fire", 1);
  const auto* tpl = Projectile("Flask", "ExplodingBullet");
  ChargeInfo info = Charge();
  DamageArea* first = pool->GetFromPool<DamageArea>(areaTpl, 2);
  first->Setup(info);
  // Switched off is not the same as free: the pool still counts this area as taken, which is why
  // the next request must give a different one.
  first->GetGameObject()->SetActive(false);
  Shot shot = Fire(tpl, Vector3(0, 50, 0), true);  // far above everything: meets nothing
  auto* bullet = static_cast<ExplodingBullet*>(shot.bullet);
  bullet->SetDamageArea(first);
  StepSeconds(0.2f, kStep);
  // The flask goes back without having exploded and still holds the first area, which nobody else
  // will return.
  pool->ReturnToPool(shot.bullet->GetGameObject());  // its flight time is over

  DamageArea* second = pool->GetFromPool<DamageArea>(areaTpl, 2);
  ASSERT_NE(second, first);
  second->Setup(info);
  second->GetGameObject()->SetActive(false);
  Shot again = Fire(tpl, Vector3(0, 50, 0), true);
  ASSERT_EQ(again.bullet, shot.bullet) << "the pool hands out the same copy";
  bullet->SetDamageArea(second);
  // Pools are looked up by the template's name, here the one given to AreaTemplate.
  PoolController* areas = pool->Pools.at("Fire");
  EXPECT_TRUE(areas->FindElement(first->GetGameObject())->IsFree) << "the unused area is back in the pool";
  EXPECT_FALSE(areas->FindElement(second->GetGameObject())->IsFree);
  EXPECT_EQ(bullet->GetDamageArea(), second);
}

TEST_F(ProjectilesTest, AFreezingProjectileSlowsAtItsSlowChanceEvenWithTheHitThatEndsIt) {
  struct Case {
    float chance;
    bool slows;
  };
  const Case cases[] = {{0, false}, {1, true}};
  data->SetSlowMod(0.25f);
  data->SetSlowTime(2);
  data->SetPenetration(0);
  // The modifier both after and before the Bullet on the projectile.
  const auto* after = Projectile("IceAfter", "Bullet", {{"$type", "ForwardMovement"}, {"_rb", "."}},
                                 Json::array({{{"$type", "FreezeBulletModifier"}}}));
  // Written out in full because Projectile() puts extra components behind the bullet. With both
  // orders tested, the slow must not depend on which component sees the hit first.
  const auto* before = Template("IceBefore", {{"layer", "Projectile"},
                                              {"components",
                                               {{{"$type", "Rigidbody"}, {"isKinematic", true}},
                                                {{"$type", "SphereCollider"}, {"isTrigger", true}, {"radius", 0.3}},
                                                {{"$type", "FreezeBulletModifier"}},
                                                {{"$type", "Bullet"}},
                                                {{"$type", "ForwardMovement"}, {"_rb", "."}}}}});
  for (const engine::GameObject* tpl : {after, before}) {
    for (const Case& c : cases) {
      data->SetSlowChance(c.chance);
      for (int i = 0; i < 5; ++i) {
        TargetDummy* enemy = Spawn(Vector3(2, 0, 0));
        Step(2);
        Shot shot = Fire(tpl);
        // Done after the launch but before any step, so the modifier is ready when the projectile
        // reaches the enemy.
        shot.bullet->GetComponent<FreezeBulletModifier>()->Setup(pool, data);
        StepSeconds(0.3f, kStep);
        EXPECT_EQ(Hits(enemy), 1);
        EXPECT_FALSE(shot.Active()) << "penetration 0: the hit ends the projectile";
        // The frozen tint shows a running slow (it fades over the slow time).
        const float frozen = enemy->Frozen();
        // At most 0.3 s of the 2 s slow can have passed, so a running slow still shows at least
        // 0.85, and without one the value is 0. The threshold of 0.5 is far from both.
        EXPECT_EQ(frozen > 0.5f, c.slows) << tpl->GetName() << ", chance " << c.chance;
        pool->ReturnToPool(shot.bullet->GetGameObject());
        enemy->Kill();
      }
    }
  }
}

}  // namespace
