// Damage areas: a strike is one physics step of the trigger, each enemy is
// hit once per strike, repeated strikes come every interval from the firing
// on (never several in a row to catch up), areas are independent and take
// their size from the weapon at set-up.

#include <gtest/gtest.h>

#include "WeaponsFixture.h"
#include "game/weapons/DamageArea.h"

namespace {

using test::Json;
using test::TargetDummy;
using test::Vector3;

class DamageAreaTest : public test::WeaponsFixture {
 protected:
  DamageArea* TakeArea(const engine::GameObject* tpl, const Vector3& at) {
    DamageArea* area = pool->GetFromPool<DamageArea>(tpl, 2);
    EXPECT_TRUE(area);
    ChargeInfo info = Charge();
    area->Setup(info);
    area->GetTransform()->SetPosition(at);
    return area;
  }
};

TEST_F(DamageAreaTest, AStrikeHitsEachEnemyInsideOnceInTheNextPhysicsStep) {
  const auto* tpl = AreaTemplate("Blast", 2);
  TargetDummy* inside[] = {Spawn(Vector3(1, 0, 0)), Spawn(Vector3(0, 0, 1.5f)), Spawn(Vector3(-1, 0, -1))};
  TargetDummy* outside = Spawn(Vector3(5, 0, 0));
  Step(2);
  DamageArea* area = TakeArea(tpl, Vector3(0, 0, 0));
  area->Fire();
  for (TargetDummy* e : inside) EXPECT_EQ(Hits(e), 0) << "nothing is hit before the physics step";
  Step(3);
  for (TargetDummy* e : inside) EXPECT_EQ(Hits(e), 1);
  EXPECT_EQ(Hits(outside), 0);
  EXPECT_FALSE(area->GetCollider()->IsEnabled()) << "the trigger is on for one step only";
  StepSeconds(2);
  for (TargetDummy* e : inside) EXPECT_EQ(Hits(e), 1) << "without an interval an area strikes once";
}

TEST_F(DamageAreaTest, RepeatedStrikesComeEveryIntervalFromTheFiringAndForgetTheirVictims) {
  data->SetPeriodicDamageCooldown(0.5f);
  const auto* tpl = AreaTemplate("Fire", 2);
  TargetDummy* stays = Spawn(Vector3(1, 0, 0));
  TargetDummy* comesLater = Spawn(Vector3(8, 0, 0));
  Step(2);
  DamageArea* area = TakeArea(tpl, Vector3(0, 0, 0));
  area->Fire();
  StepSeconds(0.1f);
  comesLater->Warp(Vector3(0, 0, 1));
  StepSeconds(0.3f);
  EXPECT_EQ(Hits(stays), 1);
  EXPECT_EQ(Hits(comesLater), 0) << "an enemy entering after a strike waits for the next one";
  StepSeconds(0.2f);  // 0.6 s after the firing
  EXPECT_EQ(Hits(stays), 2);
  EXPECT_EQ(Hits(comesLater), 1);
  StepSeconds(0.5f);
  EXPECT_EQ(Hits(stays), 3);

  // Back in the pool for a while, then placed again: its due time lies far
  // behind, but it strikes once now and then every interval again.
  pool->ReturnToPool(area->GetGameObject());
  StepSeconds(3);
  const int before = Hits(stays);
  DamageArea* again = TakeArea(tpl, Vector3(0, 0, 0));
  ASSERT_EQ(again, area) << "the pool hands out the same copy";
  again->Fire();
  StepSeconds(0.3f);
  EXPECT_EQ(Hits(stays) - before, 1) << "no strikes on consecutive steps to catch up";
  StepSeconds(0.3f);
  EXPECT_EQ(Hits(stays) - before, 2);
}

TEST_F(DamageAreaTest, OverlappingAreasHitTheSameEnemyIndependently) {
  const auto* tpl = AreaTemplate("Blast", 2);
  TargetDummy* enemy = Spawn(Vector3(0.5f, 0, 0));
  Step(2);
  TakeArea(tpl, Vector3(0, 0, 0))->Fire();
  TakeArea(tpl, Vector3(1, 0, 0))->Fire();
  Step(3);
  EXPECT_EQ(Hits(enemy), 2);
}

TEST_F(DamageAreaTest, SizeFollowsTheWeaponScaleWhenTheAreaIsSetUp) {
  const auto* tpl = Template("Ring", {{"scale", {2, 1, 2}},
                                      {"components",
                                       {{{"$type", "SphereCollider"}, {"isTrigger", true}, {"enabled", false}},
                                        {{"$type", "DamageArea"}, {"_collider", "."}}}}});
  data->SetScaleMod(1.5f);
  DamageArea* first = TakeArea(tpl, Vector3(0, 0, 0));
  EXPECT_EQ(first->GetTransform()->GetLocalScale(), Vector3(3, 1.5f, 3));
  data->SetScaleMod(2);
  EXPECT_EQ(first->GetTransform()->GetLocalScale(), Vector3(3, 1.5f, 3)) << "a placed area keeps its size";
  DamageArea* second = TakeArea(tpl, Vector3(0, 0, 0));
  EXPECT_EQ(second->GetTransform()->GetLocalScale(), Vector3(4, 2, 4));
  // A reused copy starts from the template's size, not from its last one.
  pool->ReturnToPool(first->GetGameObject());
  data->SetScaleMod(1);
  EXPECT_EQ(TakeArea(tpl, Vector3(0, 0, 0))->GetTransform()->GetLocalScale(), Vector3(2, 1, 2));
}

}  // namespace
