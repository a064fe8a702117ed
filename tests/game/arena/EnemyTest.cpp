// One enemy: hits on the hero (one per frame, then the cooldown), damage
// and death, knockback, the slow and the two tints fading, and a pooled
// copy's second life.

#include <gtest/gtest.h>

#include "ArenaFixture.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"

namespace {

using test::Json;
using test::Vector3;

// Follows single enemies through hits, damage, slowing, death and reuse. SetUp starts an arena
// that spawns none by itself, and Spawn asks for one and moves it to a known place; the fixture's
// spawn listener has by then given it the hero as target and revived it. Most effects are applied
// by a direct call and then read after a frame or more, because speed, animation and tints are
// brought up to date in the enemy's frame work.
class EnemyTest : public test::ArenaFixture {
 protected:
  // Two different multipliers, neither of them 1, so that a forgotten or swapped one shows: 10 hit
  // points become 20, and damage counts 3 times.
  void SetUp() override { StartArena(Arena({{"_cycleMultiplyData", {{{"_hpMultiplier", 2}, {"_damageMultiplier", 3}}}}})); }

  // SpawnEnemy chooses a random place beyond the screen, so the agent is warped to where the test
  // wants it.
  Enemy* Spawn(const Vector3& at) {
    Enemy* enemy = arena->SpawnEnemy();
    EXPECT_TRUE(enemy);
    enemy->Agent()->Warp(at);
    return enemy;
  }
  // Reads a tint's strength from the sprite's material: 1 is full, 0 is none.
  static float Tint(Enemy* e, const char* name) {
    return e->GetGameObject()->GetComponentInChildren<engine::SpriteRenderer>()->GetMaterial().GetFloat(name);
  }
};

TEST_F(EnemyTest, HitsTheHeroOncePerFrameAndThenWaitsForItsCooldown) {
  Enemy* enemy = Spawn(Vector3(3, 0, 3));
  std::vector<float> hits;
  enemy->OnHitPlayer.Add([&](const EnemyConfig* config, float multiplier) {
    EXPECT_EQ(config, enemy->Config());
    EXPECT_FLOAT_EQ(multiplier, 3) << "the arena loop's damage multiplier";
    hits.push_back(engine::Time::GameTime());
  });
  // Two contacts in one frame (the hero touches two of its shapes, or two steps).
  enemy->TryHitPlayer();
  enemy->TryHitPlayer();
  EXPECT_EQ(hits.size(), 1u);
  const float first = hits[0];
  // 90 frames are 1.5 s, room for one more hit after the cooldown of 1 s but not for a third.
  for (int i = 0; i < 90; ++i) {
    Step();
    enemy->TryHitPlayer();
  }
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_GE(hits[1] - first, 1.0f);
  EXPECT_LT(hits[1] - first, 1.0f + 2.0f / 60);

  enemy->Kill();
  // Longer than the cooldown, so that a missing hit can only be due to the death.
  StepSeconds(2);
  enemy->TryHitPlayer();
  EXPECT_EQ(hits.size(), 2u) << "a dead enemy hits nothing";
}

TEST_F(EnemyTest, DamageBeyondTheHitPointsReportsTheRequestAndKillsOnce) {
  Enemy* enemy = Spawn(Vector3(3, 0, 3));
  EXPECT_FLOAT_EQ(enemy->CurrentHp(), 20) << "10 times the loop's multiplier 2";
  std::vector<float> damaged;
  int deaths = 0;
  enemy->OnDamaged.Add([&](Enemy* e, float value) {
    EXPECT_EQ(e, enemy);
    damaged.push_back(value);
  });
  enemy->OnDeath.Add([&](Enemy*) { ++deaths; });
  enemy->TakeDamage(5, 0);
  EXPECT_FLOAT_EQ(enemy->CurrentHp(), 15);
  // 15 points are left: they stop at 0 and not at -10, while the listener still hears the full 25.
  enemy->TakeDamage(25, 0);
  EXPECT_FLOAT_EQ(enemy->CurrentHp(), 0);
  // Once dead, neither more damage nor Kill may raise another event.
  enemy->TakeDamage(25, 0);
  enemy->Kill();
  EXPECT_EQ(damaged, (std::vector<float>{5, 25}));
  EXPECT_EQ(deaths, 1);
  EXPECT_TRUE(enemy->IsDead());
  EXPECT_FALSE(enemy->CollisionShape()->IsEnabled());
  EXPECT_TRUE(enemy->Agent()->IsStopped());
}

TEST_F(EnemyTest, KnockbackFollowsTheKindsResistance) {
  struct Case {
    float resistance;
    float expected;  // speed added by a push of 10
  };
  // The push is scaled by 1 - resistance: 10 x (1 - 0.5) = 5.
  const Case cases[] = {{0, 10}, {0.5f, 5}, {1, 0}};
  for (const Case& c : cases) {
    // Gives Pushed0, Pushed5 and Pushed10, so each case has files of its own and no kind is
    // mistaken for an earlier one.
    const std::string kind = "Pushed" + std::to_string(static_cast<int>(c.resistance * 10));
    const std::string path = EnemyKind(kind, {{"_knockbackResistance", c.resistance}, {"_hp", 100}});
    // The wave lists this kind alone, so the next SpawnEnemy must bring it.
    auto config = Arena({{"_waves", {Wave(1000, 0, 0, Json::array(), Json::array({path}))}}});
    arena->SetupArena(engine::AssetRef<GameConfig>(gameConfig), engine::AssetRef<ArenaConfig>(config));
    Enemy* enemy = Spawn(Vector3(0, 0, 8));
    enemy->Stop();  // no steering of its own: only the push moves it
    // 1 point of damage out of 200 keeps the enemy alive; the second argument is the push.
    enemy->TakeDamage(1, 10);
    const Vector3 v = enemy->Agent()->GetVelocity();
    EXPECT_NEAR(glm::length(v), c.expected, 1e-3f) << "resistance " << c.resistance;
    if (c.expected > 0) {
      // The enemy stands at z = 8 and the hero at the origin, so away from the hero is +z.
      EXPECT_GT(v.z, 0) << "pushed away from the hero it heads for";
    }
    enemy->Kill();
  }
}

TEST_F(EnemyTest, ASlowScalesSpeedAndAnimationAndItsTintFadesOverItsLength) {
  Enemy* enemy = Spawn(Vector3(5, 0, 5));
  auto* animator = enemy->GetGameObject()->GetComponentInChildren<engine::Animator>();
  Step();
  EXPECT_FLOAT_EQ(enemy->Agent()->GetSpeed(), 2);
  enemy->ApplySlowModifier(0.5f, 2);
  const float start = engine::Time::GameTime();
  Step();
  EXPECT_FLOAT_EQ(enemy->Agent()->GetSpeed(), 1) << "half its kind's speed";
  EXPECT_FLOAT_EQ(animator->GetSpeed(), 0.5f);
  // The tint is 1 - elapsed / length: one frame into a slow of 2 s it is about 0.992.
  EXPECT_NEAR(Tint(enemy, "_Frozen"), 1 - (engine::Time::GameTime() - start) / 2, 1e-4f);
  EXPECT_EQ(enemy->GetGameObject()->GetComponentInChildren<engine::SpriteRenderer>()->GetMaterial().GetColor(
                "_FrozenColor"),
            gameConfig->BasicGameRules()->EnemyFrozenColor());
  // Takes off the frame already run, so the reading falls 1 s after the slow began.
  StepSeconds(1.0f - (engine::Time::GameTime() - start));
  EXPECT_NEAR(Tint(enemy, "_Frozen"), 0.5f, 0.01f) << "half way";
  StepSeconds(1.05f);
  EXPECT_FLOAT_EQ(Tint(enemy, "_Frozen"), 0) << "over";
  EXPECT_FLOAT_EQ(enemy->Agent()->GetSpeed(), 2);
  EXPECT_FLOAT_EQ(animator->GetSpeed(), 1);
}

TEST_F(EnemyTest, AHitFlashesAtFullStrengthAndFadesOverTheDamagedDuration) {
  Enemy* enemy = Spawn(Vector3(5, 0, 5));
  Step();
  EXPECT_FLOAT_EQ(Tint(enemy, "_Damage"), 0) << "no hit yet";
  enemy->TakeDamage(1, 0);
  const float hit = engine::Time::GameTime();
  Step();
  // 0.5 is the _enemyDamagedDuration that the fixture writes into rules.json; the two must change
  // together.
  EXPECT_NEAR(Tint(enemy, "_Damage"), 1 - (engine::Time::GameTime() - hit) / 0.5f, 1e-4f);
  StepSeconds(0.25f - (engine::Time::GameTime() - hit));
  // One frame more or less moves this tint by 1/60 / 0.5 = 0.033, hence the wider tolerance.
  EXPECT_NEAR(Tint(enemy, "_Damage"), 0.5f, 0.04f);
  StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(Tint(enemy, "_Damage"), 0);
}

TEST_F(EnemyTest, APooledCopyComesBackWholeWithTheMultipliersOfItsFirstLife) {
  Enemy* enemy = Spawn(Vector3(5, 0, 5));
  // A factor of 0 for 100 s would still hold the enemy in place in its second life if revival did
  // not clear it.
  enemy->ApplySlowModifier(0, 100);
  enemy->Kill();
  // By now the dead enemy has been switched off, and the next spawn can take it again.
  StepSeconds(1.1f);
  ASSERT_FALSE(enemy->GetGameObject()->IsActiveSelf());

  // A later loop's multipliers do not reach a copy set up before.
  auto config = Arena({{"_cycleMultiplyData", {{{"_hpMultiplier", 5}, {"_damageMultiplier", 5}}}}});
  arena->SetupArena(engine::AssetRef<GameConfig>(gameConfig), engine::AssetRef<ArenaConfig>(config));
  Enemy* again = Spawn(Vector3(5, 0, 5));
  // The same object must come back, or the checks below would be looking at a newly made copy.
  ASSERT_EQ(again, enemy);
  EXPECT_FALSE(again->IsDead());
  // 20 is 10 x 2 from the first life; the new multiplier of 5 would give 50.
  EXPECT_FLOAT_EQ(again->CurrentHp(), 20);
  EXPECT_FLOAT_EQ(again->ArenaDamageMultiplier(), 3);
  EXPECT_TRUE(again->CollisionShape()->IsEnabled());
  EXPECT_FALSE(again->Agent()->IsStopped());
  Step();
  EXPECT_FLOAT_EQ(again->Agent()->GetSpeed(), 2) << "no slow left from its first life";
  EXPECT_TRUE(again->Agent()->HasPath()) << "it heads for the hero from its first frame";
  EXPECT_FLOAT_EQ(Tint(again, "_Frozen"), 0);
}

TEST_F(EnemyTest, ItChasesItsTargetAndFacesTheWayItGoes) {
  Enemy* enemy = Spawn(Vector3(-8, 0, 4));
  auto* sprite = enemy->GetGameObject()->GetComponentInChildren<engine::SpriteRenderer>();
  StepSeconds(0.5f);
  EXPECT_TRUE(sprite->GetFlipX()) << "the hero lies to its right on screen: mirrored";
  EXPECT_LT(glm::distance(enemy->GetTransform()->GetPosition(), Vector3(0)), glm::length(Vector3(-8, 0, 4)));
  hero->GetTransform()->SetPosition(Vector3(-20, 0, 4));
  // Leaves time for a new path. At speed 2 the enemy covers about 4 units meanwhile, so it is
  // still to the right of the hero at x = -20.
  StepSeconds(2.1f);
  EXPECT_FALSE(sprite->GetFlipX()) << "the path is refreshed towards the hero, now on its left";
}

}  // namespace
