// What the arena does with deaths, strays and pick-ups: drops where an enemy
// died, enemies back to the pool after their death animation or at once when
// out of range, bosses brought back near the hero, the magnet's sweep.

#include <gtest/gtest.h>

#include <memory>

#include "ArenaFixture.h"
#include "engine/core/Log.h"
#include "game/arena/CurrencyCollectable.h"
#include "game/arena/XPCollectable.h"
#include "game/combat/PlayerEntityData.h"
#include "game/progress/HeroData.h"

namespace {

using test::Json;
using test::Vector3;

// Runs a small arena with settings built by each test and watches what becomes of enemies and
// pick-ups once they leave play. Enemies are frozen at chosen points, so distances and drop
// positions are known in advance. Time moves only through Step and StepSeconds, which lets a test
// look just before and just after a deadline. Three traces are compared throughout: the arena's
// own counts, whether the object is still active (inactive means back in the pool), and how many
// handlers remain on its events.
class ArenaDropsTest : public test::ArenaFixture {
 protected:
  // An enemy frozen where it is put.
  Enemy* FrozenEnemyAt(const Vector3& at) {
    Enemy* enemy = arena->SpawnEnemy();
    EXPECT_TRUE(enemy);
    // Slowing before the warp keeps the enemy from walking off the spot, so later checks can rely
    // on the position.
    enemy->ApplySlowModifier(0, 1000);
    enemy->Agent()->Warp(at);
    return enemy;
  }
};

TEST_F(ArenaDropsTest, ADeathDropsTheEnemysCrystalThereAndGivesItBackAfterOneSecond) {
  StartArena(Arena());
  Enemy* enemy = FrozenEnemyAt(Vector3(4, 0, 6));
  Step();
  // Read back after a frame instead of reusing (4, 0, 6), since the drop is compared with where
  // the enemy really stands.
  const Vector3 at = enemy->GetTransform()->GetPosition();
  enemy->TakeDamage(100, 0);
  // The arena stops counting an enemy at the moment of death, while its object stays active for
  // the animation.
  EXPECT_EQ(arena->EnemyCount(), 0u);
  const auto drops = arena->Collectables();
  ASSERT_EQ(drops.size(), 1u);
  auto* crystal = dynamic_cast<XPCollectable*>(drops[0]);
  ASSERT_TRUE(crystal);
  EXPECT_EQ(crystal->XPType(), XPCrystalType::Medium) << "the size the enemy's kind names";
  EXPECT_NEAR(glm::distance(crystal->Position(), at), 0.0f, 1e-4f);

  // The two steps straddle the one second: still active at 0.9 s, returned by 1.05 s.
  StepSeconds(0.9f);
  EXPECT_TRUE(enemy->GetGameObject()->IsActiveSelf()) << "its death animation still plays";
  StepSeconds(0.15f);
  EXPECT_FALSE(enemy->GetGameObject()->IsActiveSelf()) << "back in the pool";
}

TEST_F(ArenaDropsTest, KillingAllEnemiesDropsTheirLootLikeOrdinaryDeaths) {
  StartArena(Arena());
  std::vector<Enemy*> enemies;
  // Five enemies in a row at x = -6, -3, 0, 3 and 6, so no two share a place.
  for (int i = 0; i < 5; ++i) enemies.push_back(FrozenEnemyAt(Vector3(-6 + 3 * i, 0, 5)));
  int deaths = 0;
  for (Enemy* e : enemies) e->OnDeath.Add([&](Enemy*) { ++deaths; });
  arena->KillAllEnemies();
  EXPECT_EQ(deaths, 5);
  EXPECT_EQ(arena->EnemyCount(), 0u);
  EXPECT_EQ(arena->Collectables().size(), 5u);
  for (Enemy* e : enemies) {
    EXPECT_TRUE(e->IsDead());
    // The arena has to remove its own handlers on death. If one stayed, a pooled enemy used again
    // would be handled twice.
    EXPECT_EQ(e->OnDeath.Count(), 1u) << "only this test's own subscriber is left";
    EXPECT_EQ(e->OnOutOfRange.Count(), 0u);
  }
}

TEST_F(ArenaDropsTest, AKindThatDropsNothingLeavesNothing) {
  EnemyKind("Ghost", {{"_dropConfig", "drops/Nothing.json"}});
  // The only wave offers the Ghost alone, so the enemy spawned next is certain to be the kind with
  // the empty drop.
  StartArena(Arena({{"_waves", {Wave(1000, 0, 0, Json::array(), Json::array({"templates/Ghost.json"}))}}}));
  arena->SpawnEnemy()->Kill();
  EXPECT_TRUE(arena->Collectables().empty());

  arena->CreateCurrencyCollectableAt(Vector3(1, 0, 1));
  auto* coin = dynamic_cast<CurrencyCollectable*>(arena->Collectables().at(0));
  ASSERT_TRUE(coin);
  EXPECT_EQ(coin->Value(), 25) << "a gold piece made by the arena is worth the chest gold value";
}

TEST_F(ArenaDropsTest, AStrayIsGivenBackAtTheEndOfTheFrameOfItsCheckWithNoDrop) {
  // Enemies farther than 20 are strays, looked for every 2 seconds. Both enemies start 25 from the
  // origin, beyond the limit.
  StartArena(Arena({{"_disappearDistance", 20}, {"_disappearCheckTimeInterval", 2}}));
  // The probe samples the arena's enemy count during the frame, so the test can tell a removal at
  // the frame's end from an earlier one.
  auto* probe = engine::GameObject::Create("Probe")->AddComponent<test::LateProbe>();
  probe->arena = arena;
  const float spawned = engine::Time::GameTime();
  Enemy* stray = FrozenEnemyAt(Vector3(25, 0, 0));
  Enemy* back = FrozenEnemyAt(Vector3(0, 0, 25));
  int64_t reportFrame = -1;
  float reportTime = 0;
  // Notes the frame and time of the report. The frame starts at -1, which the loop below takes as
  // not yet reported.
  stray->OnOutOfRange.Add([&](Enemy*) {
    reportFrame = engine::Time::FrameCount();
    reportTime = engine::Time::GameTime();
  });
  StepSeconds(1.0f);
  back->Agent()->Warp(Vector3(0, 0, 15));  // back within range before the check
  // Stops on the very frame of the report, so the checks below see the state right after it. The
  // bound of 120 keeps a missing report from looping forever.
  for (int i = 0; i < 120 && reportFrame < 0; ++i) Step();
  ASSERT_GE(reportFrame, 0);
  EXPECT_NEAR(reportTime, spawned + 2, 0.02f) << "at its first check";
  // Two enemies were counted during the frame and one remains after it, so the stray was let go
  // only once the frame's work was done.
  EXPECT_EQ(probe->counts.back(), 2) << "still tracked through the frame's own work";
  EXPECT_EQ(arena->EnemyCount(), 1u);
  EXPECT_FALSE(stray->GetGameObject()->IsActiveSelf()) << "back in the pool at once";
  EXPECT_FALSE(stray->IsDead());
  EXPECT_TRUE(arena->Collectables().empty()) << "a stray drops nothing";
  EXPECT_TRUE(back->GetGameObject()->IsActiveSelf());
  // The one left is the handler this test added.
  EXPECT_EQ(stray->OnOutOfRange.Count(), 1u) << "the arena's own handlers are gone";
}

TEST_F(ArenaDropsTest, ABossThatStraysIsBroughtBackNearTheHero) {
  Enemy* boss = nullptr;
  // Subscribed before the arena starts, so the boss is caught as it spawns. Freezing it there
  // keeps it where the test puts it.
  arena->OnSpawnMiniBoss.Add([&](Enemy* b) {
    boss = b;
    b->ApplySlowModifier(0, 1000);
    arena->Pause();  // no more waves (and bosses) from here on
  });
  hero->GetTransform()->SetPosition(Vector3(2, 0, 1));
  // Waves last 1 second and the boss belongs to the second one, so stepping 1.05 s brings it in.
  StartArena(Arena({{"_waveDuration", 1},
                    {"_circleRadius", 3},
                    {"_disappearDistance", 4},
                    {"_waves",
                     {Wave(1000, 0, 0), Wave(1000, 0, 0, Json::array({"templates/MiniBoss.json"})), Wave(1000, 0, 0)}}}));
  StepSeconds(1.05f);
  ASSERT_TRUE(boss);
  // About 40 from the hero at (2, 0, 1), ten times the limit of 4.
  boss->GetTransform()->SetPosition(Vector3(30, 0, 30));
  StepSeconds(2.1f);
  const Vector3 p = boss->GetTransform()->GetPosition();
  // Measured on the ground plane, with the boss's height left out. The lower bound of 3 is the
  // circle radius set above.
  const float d = glm::distance(Vector3(p.x, 0, p.z), Vector3(2, 0, 1));
  EXPECT_GE(d, 3 - 0.01f);
  EXPECT_LE(d, 8 + 0.01f);
  EXPECT_TRUE(boss->GetGameObject()->IsActiveSelf());
  EXPECT_EQ(arena->EnemyCount(), 1u) << "a boss stays tracked and alive";
}

// A pick-up whose type matches no kind the arena handles. Its Collect does nothing but raise the
// event, so whatever follows is the arena's own reaction.
class OddCollectable : public Collectable {
 public:
  CollectableType Type() const override { return static_cast<CollectableType>(99); }
  engine::Event<Collectable*>& OnCollect() override { return _onCollect; }
  void Collect(HeroData&) override { _onCollect.Invoke(this); }

 private:
  engine::Event<Collectable*> _onCollect;
};

TEST_F(ArenaDropsTest, AMagnetSendsCrystalsAndGoldToTheHeroButLeavesChestsAndHealth) {
  StartArena(Arena());
  Collectable* small = arena->CreateCollectable(CollectableType::Xp, Vector3(3, 0, 3), XPCrystalType::Small, 0);
  Collectable* large = arena->CreateCollectable(CollectableType::Xp, Vector3(-3, 0, 3), XPCrystalType::Large, 0);
  Collectable* coin = arena->CreateCollectable(CollectableType::Currency, Vector3(0, 0, 6), XPCrystalType::None, 0);
  Collectable* chest = arena->CreateCollectable(CollectableType::Chest, Vector3(6, 0, 0), XPCrystalType::None, 0);
  Collectable* health = arena->CreateCollectable(CollectableType::Hp, Vector3(-6, 0, 0), XPCrystalType::None, 0);
  Collectable* pickUp = arena->CreateCollectable(CollectableType::Magnet, Vector3(8, 0, 8), XPCrystalType::None, 0);
  ASSERT_TRUE(small && large && coin && chest && health && pickUp);
  // Asking for no kind yields null and registers nothing, which is why the count below is six.
  EXPECT_EQ(arena->CreateCollectable(CollectableType::None, Vector3(0), XPCrystalType::None, 0), nullptr);
  ASSERT_EQ(arena->CollectableCount(), 6u);

  std::vector<Collectable*> reported;
  arena->OnCollectCollectable.Add([&](Collectable* c) { reported.push_back(c); });
  HeroData data = NewHeroData(std::make_shared<HeroConfig>());
  // Collecting the magnet reports that pick-up alone. The crystals and the coin are given a target
  // but stay on the ground, so five of the six remain.
  pickUp->Collect(data);

  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], pickUp);
  EXPECT_FALSE(pickUp->GetGameObject()->IsActiveSelf()) << "back in the pool";
  EXPECT_EQ(arena->CollectableCount(), 5u);
  EXPECT_EQ(small->MagnetTarget(), magnet);
  EXPECT_EQ(large->MagnetTarget(), magnet);
  EXPECT_EQ(coin->MagnetTarget(), magnet);
  EXPECT_EQ(chest->MagnetTarget(), nullptr);
  EXPECT_EQ(health->MagnetTarget(), nullptr);
  EXPECT_EQ(pickUp->OnCollect().Count(), 0u) << "the arena let go of it";

  // A reused copy forgets its magnet.
  small->Collect(data);
  Collectable* again = arena->CreateCollectable(CollectableType::Xp, Vector3(1, 0, 1), XPCrystalType::Small, 0);
  // The same object comes out of the pool, which makes the next two checks meaningful: the old
  // target is cleared, and the arena has subscribed exactly once more.
  EXPECT_EQ(again, small);
  EXPECT_EQ(again->MagnetTarget(), nullptr);
  EXPECT_EQ(again->OnCollect().Count(), 1u);
}

TEST_F(ArenaDropsTest, APickUpOfAnUnknownKindIsReportedAndLogged) {
  auto* odd = engine::GameObject::Create("Odd")->AddComponent<OddCollectable>();
  StartArena(Arena());  // Init registers the pick-ups already lying in the level
  ASSERT_EQ(arena->CollectableCount(), 1u);
  int reported = 0;
  arena->OnCollectCollectable.Add([&](Collectable*) { ++reported; });
  // Capturing starts after the arena is up, so the message found can only come from the
  // collection.
  engine::LogCapture log;
  HeroData data = NewHeroData(std::make_shared<HeroConfig>());
  odd->Collect(data);
  EXPECT_TRUE(log.Contains("Not implemented data collectables type"));
  // An unknown kind is still announced and removed like the others; the log line is the only
  // difference.
  EXPECT_EQ(reported, 1);
  EXPECT_EQ(arena->CollectableCount(), 0u);
}

TEST_F(ArenaDropsTest, TheArenaKnowsWhileAChestLiesOnTheGround) {
  // The chest pointer skips its walk over the pick-ups while none does:
  // that must never happen while one lies there, however chests come and go.
  StartArena(Arena());
  EXPECT_FALSE(arena->MayHaveChests());
  arena->CreateCollectable(CollectableType::Xp, Vector3(3, 0, 3), XPCrystalType::Small, 0);
  EXPECT_FALSE(arena->MayHaveChests()) << "a crystal is no chest";
  Collectable* first = arena->CreateCollectable(CollectableType::Chest, Vector3(6, 0, 0), XPCrystalType::None, 0);
  Collectable* second = arena->CreateCollectable(CollectableType::Chest, Vector3(-6, 0, 0), XPCrystalType::None, 0);
  ASSERT_TRUE(first && second);
  HeroData data = NewHeroData(std::make_shared<HeroConfig>());
  // Two chests are needed here: a plain flag cleared by the first collection would wrongly say
  // none is left.
  first->Collect(data);
  EXPECT_TRUE(arena->MayHaveChests()) << "one is still there";
  second->Collect(data);
  EXPECT_FALSE(arena->MayHaveChests());
  // A pooled copy comes back as a new chest.
  EXPECT_EQ(arena->CreateCollectable(CollectableType::Chest, Vector3(2, 0, 2), XPCrystalType::None, 0), first);
  EXPECT_TRUE(arena->MayHaveChests());
}

}  // namespace
