// Pick-ups and the hero's magnet: what each kind gives the hero, the magnet
// marking what enters it (never a chest) and the flight to it, the magnet's
// size, the bob and spin helpers, and the nearest-enemy finder of weapons.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ArenaFixture.h"
#include "game/arena/PeriodicMove.h"
#include "game/arena/RotateAroundAxis.h"
#include "game/combat/NeariestColliders.h"
#include "game/combat/PlayerEntityData.h"
#include "game/progress/HeroData.h"

namespace {

using test::Vector3;

// Checks pick-ups from creation to collection, then the finder that weapons use. SetUp starts an
// arena first, and Make has that arena create each pick-up, so collecting one also shows in the
// arena's count and event. A pick-up reaches the hero in two stages: contact with the magnet's
// trigger sets its target, then its own frame work moves it there. Some tests set the target by
// hand to look at the flight alone.
class CollectableTest : public test::ArenaFixture {
 protected:
  void SetUp() override { StartArena(Arena()); }

  // Goes through the arena, which places the pick-up and keeps count of it. The check is an EXPECT
  // because a googletest ASSERT cannot be used in a function that returns a value.
  Collectable* Make(CollectableType type, const Vector3& at, XPCrystalType size = XPCrystalType::Small) {
    Collectable* c = arena->CreateCollectable(type, at, size, 0);
    EXPECT_TRUE(c);
    return c;
  }
};

TEST_F(CollectableTest, EachKindGivesTheHeroItsValueWithTheHerosBoosts) {
  HeroData data = NewHeroData(std::make_shared<HeroConfig>());
  data.Attributes()->SetXpBoostMod(1.5f);
  data.Attributes()->SetGoldBoosMod(1.3f);
  PlayerEntityData& state = *data.CurrentState();
  // Set before the listeners are added, so that hpEvents holds nothing but the pick-up's own
  // change, from 90 to 110.
  state.SetHp(90);
  std::vector<float> hpEvents, xpEvents;
  state.OnHpChange.Add([&](float hp) { hpEvents.push_back(hp); });
  state.OnXpChange.Add([&](float xp) { xpEvents.push_back(xp); });

  Make(CollectableType::Xp, Vector3(1, 0, 1))->Collect(data);
  EXPECT_FLOAT_EQ(state.Xp(), 15) << "10 x 1.5";
  Make(CollectableType::Currency, Vector3(1, 0, 1))->Collect(data);
  EXPECT_EQ(state.SoftCurrency(), 6) << "5 x 1.3 = 6.5, truncated";
  Make(CollectableType::Hp, Vector3(1, 0, 1))->Collect(data);
  EXPECT_FLOAT_EQ(state.Hp(), 110) << "20 more, with no cap at the maximum";
  // The event carries the new total, 110, and not the gain of 20.
  EXPECT_EQ(hpEvents, (std::vector<float>{110}));
  EXPECT_EQ(xpEvents, (std::vector<float>{15}));

  int collected = 0;
  // Added after the first three pick-ups were collected, so it counts the chest alone.
  arena->OnCollectCollectable.Add([&](Collectable*) { ++collected; });
  Make(CollectableType::Chest, Vector3(1, 0, 1))->Collect(data);
  EXPECT_EQ(collected, 1) << "a chest gives nothing itself but is reported";
  EXPECT_EQ(arena->CollectableCount(), 0u);
}

TEST_F(CollectableTest, TheMagnetMarksWhatEntersItButNeverAChest) {
  // 0.5 x 4 gives a reach of 2 units: the pick-ups at 1.5 lie inside, and the one at 2.6 stays
  // clear by more than half a unit.
  magnet->SetRadiusModifier(4);  // a sphere of radius 0.5 scaled 4 times
  Collectable* crystal = Make(CollectableType::Xp, Vector3(1.5f, 0, 0));
  Collectable* coin = Make(CollectableType::Currency, Vector3(-1.5f, 0, 0));
  Collectable* chest = Make(CollectableType::Chest, Vector3(0, 0, 1.5f));
  Collectable* outside = Make(CollectableType::Xp, Vector3(0, 0, 2.6f));
  // Contacts are found while frames run, so the marks cannot be read straight after the pick-ups
  // are made.
  Step(2);
  EXPECT_EQ(crystal->MagnetTarget(), magnet);
  EXPECT_EQ(coin->MagnetTarget(), magnet);
  EXPECT_EQ(chest->MagnetTarget(), nullptr);
  EXPECT_EQ(outside->MagnetTarget(), nullptr);
  const Vector3 before = chest->Position();
  // At 5 units a second the crystal could cover 2.5 units in this time, more than the 1.5 it has
  // to go.
  StepSeconds(0.5f);
  EXPECT_EQ(chest->Position(), before) << "a chest inside the magnet stays where it is";
  EXPECT_LT(std::abs(crystal->Position().x), 0.1f) << "flown in to the hero";
}

TEST_F(CollectableTest, APulledPickUpKeepsItsHeightAndClosesInAtTheMagnetsSpeed) {
  for (const float height : {0.0f, 3.0f}) {
    Collectable* crystal = Make(CollectableType::Xp, Vector3(4, height, 0));
    crystal->SetMagnetTarget(magnet);
    Step();
    const Vector3 start = crystal->Position();
    Step();
    const Vector3 end = crystal->Position();
    EXPECT_FLOAT_EQ(end.y, height);
    // The height counts in the direction, so a magnet below pulls more slowly across.
    const float across = start.x / std::hypot(start.x, height);
    // One frame is 1/60 s. From about 4 units away at height 3 the line to the magnet is about 5
    // long, so 4/5 of the speed goes across: about 0.067 units a frame instead of 0.083 at height
    // 0.
    EXPECT_NEAR(start.x - end.x, 5 * across / 60.0f, 1e-5f) << "height " << height;
    EXPECT_NEAR(end.z, 0, 1e-5f);
    // Unmarked and switched off, this crystal plays no part in the next pass.
    crystal->SetMagnetTarget(nullptr);
    crystal->SetEnabled(false);
  }
  // Disabled, a pick-up stands still even when marked.
  Collectable* held = Make(CollectableType::Xp, Vector3(4, 0, 4));
  held->SetMagnetTarget(magnet);
  held->SetEnabled(false);
  Step(5);
  EXPECT_EQ(held->Position(), Vector3(4, 0, 4));
}

TEST_F(CollectableTest, TheRadiusModifierScalesTheMagnetsBaseSize) {
  magnet->SetBaseRadius(Vector3(1, 2, 3));
  magnet->SetRadiusModifier(2);
  EXPECT_EQ(magnet->GetTransform()->GetLocalScale(), Vector3(2, 4, 6));
  // The factor applies to the base size, not to the current scale: 0.5 x (1, 2, 3), where halving
  // the current (2, 4, 6) would give (1, 2, 3).
  magnet->SetNewScale(0.5f);
  EXPECT_EQ(magnet->GetTransform()->GetLocalScale(), Vector3(0.5f, 1, 1.5f));
  EXPECT_FLOAT_EQ(magnet->Speed(), 5);
}

TEST_F(CollectableTest, CrystalsBobAndSpinOnlyWhileSeen) {
  Collectable* crystal = Make(CollectableType::Xp, Vector3(2, 0, 2));
  auto* bob = crystal->GetGameObject()->GetComponentInChildren<PeriodicMove>();
  auto* spin = crystal->GetGameObject()->GetComponentInChildren<RotateAroundAxis>();
  ASSERT_TRUE(bob && spin);
  engine::Transform* visual = bob->GetTransform();
  Step(30);
  const float t = engine::Time::GameTime();
  // The bob follows the game time itself, not the crystal's age. At 0.5 s, for example, the height
  // is 0.3 + 0.5 x 0.878 = 0.739.
  EXPECT_NEAR(visual->GetLocalPosition().y, 0.3f + 0.5f * std::cos(t), 1e-4f) << "start + offset x cos(time x speed)";
  EXPECT_NEAR(visual->GetEulerAngles().y, 10 * t, 0.2f) << "10 degrees a second about the vertical";

  // A second crystal, seen, goes on while the first one rests.
  Collectable* other = Make(CollectableType::Xp, Vector3(-2, 0, 2));
  engine::Transform* otherVisual = other->GetGameObject()->GetComponentInChildren<PeriodicMove>()->GetTransform();
  // The callbacks are called by hand and on the first crystal's helpers only; the second one shows
  // that time goes on and that resting is a matter for each object.
  bob->OnBecameInvisible();
  spin->OnBecameInvisible();
  const Vector3 held = visual->GetLocalPosition();
  const engine::Quaternion turned = visual->GetRotation();
  const Vector3 otherHeld = otherVisual->GetLocalPosition();
  Step(30);
  EXPECT_EQ(visual->GetLocalPosition(), held);
  EXPECT_EQ(visual->GetRotation(), turned);
  EXPECT_NE(otherVisual->GetLocalPosition(), otherHeld);
  bob->OnBecameVisible();
  Step();
  EXPECT_NE(visual->GetLocalPosition(), held);
}

// Starts no arena: the finder sits on the hero and needs nothing but colliders around it.
class NeariestCollidersTest : public test::ArenaFixture {
 protected:
  // The Enemy layer is what makes the finder count this object; it has no Enemy component.
  engine::Collider* EnemyAt(const Vector3& at) {
    auto* go = engine::GameObject::Create("Target");
    go->SetLayer(static_cast<int>(LayerEnum::Enemy));
    go->GetTransform()->SetPosition(at);
    return go->AddComponent<engine::SphereCollider>();
  }
};

TEST_F(NeariestCollidersTest, SearchesAtMostOncePerPeriodAndSortsNearestFirst) {
  auto* finder = hero->AddComponent<NeariestColliders>();
  EXPECT_FLOAT_EQ(finder->Radius(), 20);
  // Made in the order 6, 2 and 4 units away, so a list left in order of creation would fail the
  // sorting check below.
  engine::Collider* far = EnemyAt(Vector3(0, 0, 6));
  engine::Collider* near = EnemyAt(Vector3(2, 0, 0));
  engine::Collider* middle = EnemyAt(Vector3(-4, 0, 0));
  EnemyAt(Vector3(30, 0, 0));  // beyond the radius
  // Nearer than every target but left on its default layer, so it must not be found.
  auto* notAnEnemy = engine::GameObject::Create("Rock")->AddComponent<engine::SphereCollider>();
  notAnEnemy->GetTransform()->SetPosition(Vector3(1, 0, 0));
  Step();

  finder->ForceUpdate();
  EXPECT_EQ(finder->NearestColliders().size(), 3u);
  EXPECT_EQ(finder->ClosestCollider(), nullptr) << "a forced search neither sorts nor picks";
  finder->TryUpdate();
  EXPECT_EQ(finder->ClosestCollider(), nullptr) << "the forced search started the period";

  // Waits out the period that the forced search began; only then does TryUpdate search, sort and
  // pick.
  StepSeconds(0.5f);
  finder->TryUpdate();
  ASSERT_EQ(finder->NearestColliders().size(), 3u);
  EXPECT_EQ(finder->NearestColliders()[0], near);
  EXPECT_EQ(finder->NearestColliders()[1], middle);
  EXPECT_EQ(finder->NearestColliders()[2], far);
  EXPECT_EQ(finder->ClosestCollider(), near);

  // Half a unit away, it would come first in a fresh search, so an old result is easy to tell from
  // a new one.
  engine::Collider* closer = EnemyAt(Vector3(0.5f, 0, 0));
  Step();
  StepSeconds(0.3f);
  finder->TryUpdate();
  EXPECT_EQ(finder->NearestColliders().size(), 3u) << "0.3 s later the last result stands";
  EXPECT_EQ(finder->ClosestCollider(), near);
  // Together with the wait before, more than 0.55 s have passed since the last search. The period
  // thus ends somewhere after 0.3 s and by 0.5 s at the latest.
  StepSeconds(0.25f);
  finder->TryUpdate();
  EXPECT_EQ(finder->NearestColliders().size(), 4u);
  EXPECT_EQ(finder->ClosestCollider(), closer);
}

}  // namespace
