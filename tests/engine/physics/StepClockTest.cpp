// Box2D's step reads no clock in the game: the engine's own b2Timer stands in
// for the library's (see PhysicsWorld.cpp), so the profile Box2D fills in
// stays all zeros. A build that binds the library's timer again fails here.

#include <box2d/box2d.h>

#include <chrono>

#include "PhysicsFixture.h"

namespace test {
namespace {

class StepClockTest : public PhysicsFixture {};

TEST_F(StepClockTest, TimerReadsNoClock) {
  b2Timer timer;
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(2)) {
  }
  EXPECT_EQ(timer.GetMilliseconds(), 0.0f);
  timer.Reset();
  EXPECT_EQ(timer.GetMilliseconds(), 0.0f);
}

TEST_F(StepClockTest, SteppedWorldsProfileStaysZero) {
  // The game's world steps too, so this program links what it links.
  auto* hero = Make("Hero", {0, 0, 0});
  Sphere(hero, 0.5f, false);
  Body(hero, false)->SetVelocity({1, 0, 0});
  FixedSteps(3);

  // A dynamic circle pressed into a static box: contacts, one island, a
  // solve and the broad phase, all of which Box2D times.
  b2World world(b2Vec2(0, 0));
  b2BodyDef ground;
  b2Body* floor = world.CreateBody(&ground);
  b2PolygonShape box;
  box.SetAsBox(2, 2);
  floor->CreateFixture(&box, 0);
  b2BodyDef ball;
  ball.type = b2_dynamicBody;
  ball.position.Set(2.2f, 0);
  ball.linearVelocity.Set(-3, 0);
  b2Body* body = world.CreateBody(&ball);
  b2CircleShape circle;
  circle.m_radius = 0.5f;
  body->CreateFixture(&circle, 1);
  for (int i = 0; i < 5; ++i) world.Step(0.02f, 8, 3);
  ASSERT_GT(world.GetContactCount(), 0);

  const b2Profile& p = world.GetProfile();
  for (float part : {p.step, p.collide, p.solve, p.solveInit, p.solveVelocity, p.solvePosition, p.broadphase,
                     p.solveTOI}) {
    EXPECT_EQ(part, 0.0f);
  }
}

}  // namespace
}  // namespace test
