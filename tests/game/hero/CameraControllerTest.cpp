// The level's camera effects: one follow camera switched on and off every
// period from the first frame, and the final boss's shakes, a spawn shake
// fading over its duration and then a shake that grows as the boss nears.

#include <gtest/gtest.h>

#include "HeroFixture.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/FollowCameraNoise.h"
#include "game/combat/IFinalBossSource.h"
#include "game/hero/CameraController.h"

namespace {

using engine::Vector3;

// Stands in for the arena: the scene's source of the final boss's arrival.
class BossSource : public engine::Component, public IFinalBossSource {
 public:
  engine::Event<engine::Transform*>& OnFinalBossArrival() override { return arrival; }
  engine::Event<engine::Transform*> arrival;
};

class CameraControllerTest : public test::HeroFixture {
 protected:
  CameraControllerTest() {
    Write("templates/cameras.json", R"({"$type": "Template", "root": {"name": "Cameras", "children": [
      {"name": "Follow", "components": [{"$type": "FollowCamera"}, {"$type": "FollowCameraNoise"}]},
      {"name": "Effects", "components": [{"$type": "CameraController", "_activeCamera": "Follow",
        "_cameraSwitchDelay": 2, "_bossSpawnShakeDuration": 1, "_bossDistanceShakeFallof": 20,
        "_amplitudeMultiplier": 3}]}]}})");
    arena = engine::GameObject::Create("Arena")->AddComponent<BossSource>();
    hero = MakeHero();
    auto tpl = Load<engine::Template>("templates/cameras.json");
    engine::GameObject* rig = engine.Instantiate(tpl->Root());
    follow = rig->GetTransform()->Find("Follow")->GetGameObject();
    noise = follow->GetComponent<engine::FollowCameraNoise>();
    controller = rig->GetTransform()->Find("Effects")->GetGameObject()->GetComponent<CameraController>();
  }
  float Gain() const { return noise->GetAmplitudeGain(); }

  BossSource* arena = nullptr;
  Player* hero = nullptr;
  engine::GameObject* follow = nullptr;
  engine::FollowCameraNoise* noise = nullptr;
  CameraController* controller = nullptr;
};

TEST_F(CameraControllerTest, TheCameraSwitchesAtOnceAndThenEveryPeriodWithoutEnd) {
  EXPECT_TRUE(follow->IsActiveSelf());
  Frame();
  EXPECT_FALSE(follow->IsActiveSelf()) << "the first switch comes at once";
  const bool expected[] = {true, false, true, false};
  for (bool active : expected) {
    StepSeconds(2);
    EXPECT_EQ(follow->IsActiveSelf(), active);
  }
  engine::Time::SetTimeScale(0);
  Frame(300);
  EXPECT_FALSE(follow->IsActiveSelf()) << "frozen, the switching waits";
}

TEST_F(CameraControllerTest, TheFinalBossShakesTheViewFadingThenByDistance) {
  Frame();
  auto* bossGo = engine::GameObject::Create("Boss");
  bossGo->GetTransform()->SetPosition(Vector3(10, 0, 0));
  arena->OnFinalBossArrival().Invoke(bossGo->GetTransform());
  Frame();
  EXPECT_NEAR(Gain(), 3, 3.0f / 30) << "the spawn shake starts at its peak";
  StepSeconds(0.5f);
  EXPECT_NEAR(Gain(), 1.5f, 3.0f / 30) << "half-way through it is half as strong";

  // After the spawn shake the distance shake: the boss at half the fall-off is half as strong.
  StepSeconds(0.6f);
  EXPECT_NEAR(Gain(), 1.5f, 1e-3f);
  bossGo->GetTransform()->SetPosition(Vector3(0, 0, 25));
  Frame();
  EXPECT_FLOAT_EQ(Gain(), 0) << "at the fall-off distance or beyond nothing shakes";
  bossGo->GetTransform()->SetPosition(hero->GetTransform()->GetPosition());
  StepSeconds(5);
  EXPECT_FLOAT_EQ(Gain(), 3) << "with the boss on the hero, the distance shake has no end";
}

TEST_F(CameraControllerTest, ShakeStrengthsAtTheirEdges) {
  struct Case {
    float elapsed, spawnGain, distance, distanceGain;
  };
  const Case cases[] = {{0, 3, 0, 3}, {0.25f, 2.25f, 5, 2.25f}, {1, 0, 20, 0}, {2, 0, 30, 0}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(controller->SpawnShakeGain(c.elapsed), c.spawnGain) << c.elapsed;
    EXPECT_FLOAT_EQ(controller->DistanceShakeGain(c.distance), c.distanceGain) << c.distance;
  }
}

}  // namespace
