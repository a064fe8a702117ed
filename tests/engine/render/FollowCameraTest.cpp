// Follow cameras drive the main camera: following with damping, the live
// camera by priority, blends between cameras, and the shake's amplitude gain.

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/FollowCameraNoise.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/RenderSystem.h"
#include "support/EngineFixture.h"

namespace {

// Checks how follow cameras steer the main camera through the render system's brain. Each test
// places follow cameras on the hero, steps the engine, and reads the result from the main camera's
// transform. The hero starts at the origin, so a follow camera's rest position equals its offset
// and expected positions can be read straight from the arguments.
class FollowCameraTest : public test::EngineFixture {
 protected:
  FollowCameraTest() {
    engine::RegisterRenderTypes();
    engine.AddSystem(&render);
    main = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    hero = engine::GameObject::Create("Hero")->GetTransform();
  }
  // The engine was given a pointer to the render member, so the system has to leave it here,
  // before the members are destroyed.
  ~FollowCameraTest() override { engine.RemoveSystem(&render); }

  // Builds a follow camera aimed at the hero with a pitch of 50 degrees. A damping of 0 makes it
  // sit exactly at its offset, which the blend and shake tests rely on for exact positions.
  engine::FollowCamera* MakeFollow(const char* name, engine::Vector3 offset, int priority, float damping) {
    auto* go = engine::GameObject::Create(name);
    go->GetTransform()->SetEulerAngles({50, 0, 0});
    auto* f = go->AddComponent<engine::FollowCamera>();
    f->SetOffset(offset);
    f->SetPriority(priority);
    f->SetDamping(damping);
    f->SetFollow(hero);
    return f;
  }
  engine::Vector3 CameraPosition() const { return main->GetTransform()->GetPosition(); }

  engine::RenderSystem render;
  engine::Camera* main = nullptr;
  engine::Transform* hero = nullptr;
};

TEST_F(FollowCameraTest, FollowsTheTargetWithDamping) {
  MakeFollow("Near", {0, 10, -8}, 10, 0.5f);
  Step(1);
  EXPECT_NEAR(glm::distance(CameraPosition(), engine::Vector3(0, 10, -8)), 0, 1e-4f) << "starts on the target";
  EXPECT_NEAR(main->GetTransform()->GetEulerAngles().x, 50, 1e-3f) << "turned as the follow camera is";

  hero->SetPosition({10, 0, 0});
  Step(1, 0.1f);
  const float after = CameraPosition().x;
  EXPECT_GT(after, 0.5f);
  EXPECT_LT(after, 5.0f) << "eases towards it";
  StepSeconds(5);
  EXPECT_NEAR(CameraPosition().x, 10, 0.01f) << "and arrives";
}

TEST_F(FollowCameraTest, TheHighestPriorityIsLiveAndSwitchesBlend) {
  // The main camera starts at the origin, yet the first live camera must take it over at once: y
  // is 8 after a single step, with no blend from 0.
  main->GetTransform()->SetPosition({0, 0, 0});
  auto* wide = MakeFollow("Wide", {0, 20, -16}, 10, 0);
  auto* close = MakeFollow("Close", {0, 8, -6}, 20, 0);
  Step(1);
  EXPECT_EQ(render.Brain().Live(), close);
  EXPECT_NEAR(CameraPosition().y, 8, 1e-4f);

  // Switched off: the view blends to the other over the main camera's blend time (2 s).
  close->GetGameObject()->SetActive(false);
  // A tenth of a second is 5% of the blend. An even blend from 8 to 20 would already be at 8.6.
  Step(1, 0.1f);
  EXPECT_EQ(render.Brain().Live(), wide);
  EXPECT_TRUE(render.Brain().IsBlending());
  EXPECT_GT(CameraPosition().y, 8.0f);
  EXPECT_LT(CameraPosition().y, 10.0f) << "eased: slow at the start";
  // With the first step this makes 1.0 s of the 2 s, and half way between 8 and 20 is 14.
  Step(9, 0.1f);
  EXPECT_NEAR(CameraPosition().y, 14, 0.1f) << "half way after half the time";
  // Brings the total to 2.1 s, one step more than the blend needs, so rounding in the summed steps
  // cannot leave it unfinished.
  Step(11, 0.1f);
  EXPECT_FALSE(render.Brain().IsBlending());
  EXPECT_NEAR(CameraPosition().y, 20, 1e-3f);

  // Among equal priorities the camera enabled last wins.
  wide->SetPriority(20);
  close->SetPriority(20);
  close->GetGameObject()->SetActive(true);
  Step(1);
  EXPECT_EQ(render.Brain().Live(), close);
}

TEST_F(FollowCameraTest, NoiseShakesByItsAmplitudeGain) {
  auto* follow = MakeFollow("Shaky", {0, 10, -8}, 10, 0);
  auto* noise = follow->GetGameObject()->AddComponent<engine::FollowCameraNoise>();
  const engine::Vector3 rest(0, 10, -8);
  for (int i = 0; i < 30; ++i) {
    Step(1);
    ASSERT_NEAR(glm::distance(CameraPosition(), rest), 0, 1e-4f) << "gain 0 by default: still";
  }
  noise->SetAmplitudeGain(2);
  float largest = 0;
  for (int i = 0; i < 120; ++i) {
    Step(1);
    // Keeps the largest offset over 120 frames, since the shake may pass close to the rest
    // position in any single one.
    largest = std::max(largest, glm::distance(CameraPosition(), rest));
  }
  EXPECT_GT(largest, 0.1f) << "it shakes";
  // Gain 2 times 0.4 allows 0.8 on an axis. Two axes at their limit together give 0.8 x 1.4143,
  // about 1.13.
  EXPECT_LE(largest, 2 * 0.4f * 1.4143f + 1e-3f) << "within amplitude x gain on each axis";
  noise->SetAmplitudeGain(0);
  Step(1);
  EXPECT_NEAR(glm::distance(CameraPosition(), rest), 0, 1e-4f);
}

}  // namespace
