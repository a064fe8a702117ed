// The hero and the arena's pick-ups: an experience crystal touching both of
// the hero's colliders is collected once per contact, its value times the
// hero's experience boost.

#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/arena/ArenaRegistration.h"
#include "game/hero/HeroFixture.h"

namespace {

using engine::Vector3;

class HeroPickUpTest : public test::HeroFixture {
 protected:
  HeroPickUpTest() { RegisterArenaTypes(); }
};

TEST_F(HeroPickUpTest, APickUpTouchingBothCollidersIsCollectedOncePerContact) {
  Write("templates/crystal.json", R"({"$type": "Template", "root": {
    "name": "Crystal", "layer": "Collectable",
    "components": [
      {"$type": "Rigidbody", "isKinematic": true},
      {"$type": "SphereCollider", "radius": 0.3, "center": [0, 0.3, 0], "isTrigger": true},
      {"$type": "XPCollectable", "_xpType": "Small", "_value": 2}]}})");
  Player* hero = MakeHero({{"_xpBoostMod", 1.5f}});
  auto crystal = Load<engine::Template>("templates/crystal.json");
  engine::GameObject* c = engine.Instantiate(crystal->Root(), Vector3(0.2f, 0, 0), engine::QuaternionIdentity());
  Frame(5);
  EXPECT_FLOAT_EQ(hero->XP(), 3);

  // Away and back: a new contact.
  c->GetComponent<engine::Rigidbody>()->SetPosition(Vector3(8, 0, 0));
  Frame(3);
  c->GetComponent<engine::Rigidbody>()->SetPosition(Vector3(0.5f, 0, 0));
  Frame(3);
  EXPECT_FLOAT_EQ(hero->XP(), 6);
}

}  // namespace
