// The body set-ups the game uses, and that every pair it needs meets,
// whether a trigger rides on a dynamic body, a kinematic one, a parent's body
// or none (Box2D alone would not let two non-dynamic bodies meet). Also the
// solid pairs: enemies push each other apart, walls stop the hero, kinematic
// bodies push.

#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"

namespace {

using engine::Vector3;

enum Layer { kCharacter = 6, kObstacle = 7, kEnemy = 8, kCollectable = 9, kProjectile = 10, kMagnet = 11 };

class GamePairsTest : public test::PhysicsFixture {
 protected:
  engine::CapsuleCollider* Capsule(engine::GameObject* go, float radius, bool trigger) {
    auto* c = go->AddComponent<engine::CapsuleCollider>();
    c->SetRadius(radius);
    c->SetHeight(2);
    c->SetCenter(Vector3(0, 1, 0));
    c->SetIsTrigger(trigger);
    return c;
  }

 public:
  // Each role returns the object whose components hear its contacts.
  engine::GameObject* Hero(Vector3 at) {
    auto* go = Make("Hero", at, kCharacter);
    Body(go, false)->SetFreezeRotation(true);
    Capsule(go, 0.4f, false);  // blocked by walls, pushed by the crowd
    Capsule(go, 0.6f, true);   // feels enemies and pick-ups
    return go;
  }
  engine::GameObject* Magnet(Vector3 at) {
    auto* hero = Hero(at);
    auto* magnet = engine::GameObject::Create("Magnet", hero->GetTransform());
    magnet->SetLayer(kMagnet);
    Sphere(magnet, 3.0f, true);
    return magnet;
  }
  engine::GameObject* Enemy(Vector3 at) {
    auto* go = Make("Enemy", at, kEnemy);
    Body(go, false)->SetFreezeRotation(true);
    Capsule(go, 0.4f, false);
    return go;
  }
  engine::GameObject* Collectable(Vector3 at) {
    auto* go = Make("Collectable", at, kCollectable);
    Body(go, true);
    Sphere(go, 0.3f, true)->SetCenter(Vector3(0, 0.3f, 0));
    return go;
  }
  engine::GameObject* Projectile(Vector3 at) {
    auto* go = Make("Projectile", at + Vector3(0, 1, 0), kProjectile);
    Body(go, true);
    Sphere(go, 0.2f, true);
    return go;
  }
  engine::GameObject* Obstacle(Vector3 at) {
    auto* go = Make("Obstacle", at, kObstacle);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(Vector3(1, 2, 1));
    box->SetCenter(Vector3(0, 1, 0));
    return go;
  }
  engine::GameObject* Area(Vector3 at) {
    auto* go = Make("Area", at, kProjectile);
    Sphere(go, 2.0f, true);
    return go;
  }
};

struct PairCase {
  const char* name;
  engine::GameObject* (GamePairsTest::*a)(Vector3);
  engine::GameObject* (GamePairsTest::*b)(Vector3);
};

class GamePairMeets : public GamePairsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(GamePairMeets, BothSidesHearTheEnter) {
  engine::GameObject* a = (this->*GetParam().a)(Vector3(0, 0, 0));
  engine::GameObject* b = (this->*GetParam().b)(Vector3(0.5f, 0, 0.3f));
  auto* logA = a->AddComponent<test::ContactLog>();
  auto* logB = b->AddComponent<test::ContactLog>();
  FixedSteps(1);
  // One enter per touching pair of colliders (the hero has a solid and a trigger capsule).
  EXPECT_GE(logA->enter[b->GetName()], 1) << a->GetName() << " did not meet " << b->GetName();
  EXPECT_GE(logB->enter[a->GetName()], 1) << b->GetName() << " did not meet " << a->GetName();
}

INSTANTIATE_TEST_SUITE_P(
    Game, GamePairMeets,
    ::testing::Values(PairCase{"HeroEnemy", &GamePairsTest::Hero, &GamePairsTest::Enemy},
                      PairCase{"MagnetCollectable", &GamePairsTest::Magnet, &GamePairsTest::Collectable},
                      PairCase{"HeroCollectable", &GamePairsTest::Hero, &GamePairsTest::Collectable},
                      PairCase{"ProjectileEnemy", &GamePairsTest::Projectile, &GamePairsTest::Enemy},
                      PairCase{"ProjectileObstacle", &GamePairsTest::Projectile, &GamePairsTest::Obstacle},
                      PairCase{"AreaEnemy", &GamePairsTest::Area, &GamePairsTest::Enemy},
                      PairCase{"AreaCollectable", &GamePairsTest::Area, &GamePairsTest::Collectable}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GamePairsTest, MagnetContactsGoToTheMagnetNotToTheHero) {
  auto* magnet = Magnet(Vector3(0, 0, 0));
  auto* hero = magnet->GetTransform()->GetParent()->GetGameObject();
  auto* heroLog = hero->AddComponent<test::ContactLog>();
  auto* magnetLog = magnet->AddComponent<test::ContactLog>();
  auto* coin = Collectable(Vector3(2.5f, 0, 0));  // inside the magnet, away from the hero
  FixedSteps(1);
  EXPECT_EQ(magnetLog->enter["Collectable"], 1);
  EXPECT_EQ(heroLog->enter.count("Collectable"), 0u);

  // The magnet rides on the hero's body and follows it.
  hero->GetComponent<engine::Rigidbody>()->SetVelocity(Vector3(-10, 0, 0));
  FixedSteps(8);
  EXPECT_EQ(magnetLog->exit["Collectable"], 1);
  EXPECT_NEAR(magnet->GetTransform()->GetPosition().x, -1.6f, 1e-3f);
  (void)coin;
}

TEST_F(GamePairsTest, EnemiesPushEachOtherApart) {
  auto* e1 = Enemy(Vector3(0, 0, 0));
  auto* e2 = Enemy(Vector3(0.1f, 0, 0.05f));
  FixedSteps(50);
  const Vector3 d = e2->GetTransform()->GetPosition() - e1->GetTransform()->GetPosition();
  EXPECT_GT(std::hypot(d.x, d.z), 0.78f);
  EXPECT_FLOAT_EQ(e1->GetTransform()->GetPosition().y, 0.0f) << "heights stay where they were";
}

TEST_F(GamePairsTest, WallsStopTheHeroAndKinematicBodiesPushDynamicOnes) {
  Obstacle(Vector3(0, 0, 0));
  auto* hero = Hero(Vector3(-3, 0, 0));
  hero->GetComponent<engine::Rigidbody>()->SetVelocity(Vector3(5, 0, 0));
  FixedSteps(50);
  EXPECT_NEAR(hero->GetTransform()->GetPosition().x, -0.9f, 0.03f) << "half the box plus the radius";

  auto* enemy = Enemy(Vector3(3, 0, 3));
  auto* ram = Make("Ram", Vector3(1, 0, 3));
  Sphere(ram, 0.5f, false);
  Body(ram, true)->SetVelocity(Vector3(2, 0, 0));
  FixedSteps(50);  // the ram ends at x = 3
  EXPECT_GT(enemy->GetTransform()->GetPosition().x, 3.85f);
  EXPECT_NEAR(ram->GetTransform()->GetPosition().x, 3.0f, 1e-3f) << "the kinematic body is not pushed back";
}

}  // namespace
