// Trails and particle effects as pooled projectiles and hit effects use them.

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TrailRenderer.h"
#include "support/EngineFixture.h"

namespace {

class EffectsTest : public test::EngineFixture {
 protected:
  EffectsTest() {
    engine::RegisterRenderTypes();
    engine.AddSystem(&render);
  }
  ~EffectsTest() override { engine.RemoveSystem(&render); }
  engine::RenderSystem render;
};

TEST_F(EffectsTest, ATrailKeepsItsRecentPathAndClears) {
  auto* arrow = engine::GameObject::Create("Arrow");
  auto* trail = arrow->AddComponent<engine::TrailRenderer>();
  trail->SetTime(0.5f);
  for (int i = 0; i < 20; ++i) {
    arrow->GetTransform()->Translate({0.5f, 0, 0});
    Step(1, 0.05f);
  }
  const size_t n = trail->PointCount();
  EXPECT_GE(n, 9u);
  EXPECT_LE(n, 12u) << "points older than 0.5 s are gone";

  // Reused from the pool somewhere else: cleared, no streak from the old place.
  trail->Clear();
  arrow->GetTransform()->SetPosition({-50, 0, 0});
  Step(1, 0.05f);
  EXPECT_EQ(trail->PointCount(), 1u);

  // Frozen game time keeps the trail as it is.
  arrow->GetTransform()->Translate({1, 0, 0});
  Step(1, 0.05f);
  const size_t frozen = trail->PointCount();
  engine::Time::SetTimeScale(0);
  Step(30, 0.05f);
  EXPECT_EQ(trail->PointCount(), frozen);
  engine::Time::SetTimeScale(1);
}

TEST_F(EffectsTest, AHitEffectBurstsDiesAndPlaysAgainWhenTakenOut) {
  auto* fx = engine::GameObject::Create("HitFx");
  auto* effect = fx->AddComponent<engine::ParticleEffect>();  // plays on enable: a burst of 12
  EXPECT_TRUE(effect->IsPlaying());
  EXPECT_EQ(effect->ParticleCount(), 12u);
  StepSeconds(1.0f);
  EXPECT_FALSE(effect->IsAlive()) << "0.5 s of emission, lives of at most 0.6 s";
  EXPECT_EQ(effect->ParticleCount(), 0u);

  fx->SetActive(false);
  fx->SetActive(true);
  EXPECT_EQ(effect->ParticleCount(), 12u) << "a pooled effect plays each time it comes out";
  effect->Stop(true);
  EXPECT_FALSE(effect->IsAlive());
}

}  // namespace
