// World placement through a chain of parents: the one-walk position and
// scale that a render pass reads give exactly what the two separate reads
// give, for short chains and for ones deeper than the walk keeps.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

namespace {

using TransformTest = test::EngineFixture;
using engine::Vector3;

TEST_F(TransformTest, PositionAndLossyScaleInOneWalkMatchTheSeparateReads) {
  for (int depth : {1, 2, 3, 8, 9, 12}) {
    engine::Transform* t = nullptr;
    for (int level = 0; level < depth; ++level) {
      auto* go = engine::GameObject::Create("Level", t);
      t = go->GetTransform();
      const float f = static_cast<float>(level + 1);
      t->SetLocalPosition({0.3f * f, -0.7f + f, 1.1f / f});
      t->SetLocalRotation(glm::angleAxis(0.37f * f, glm::normalize(Vector3(0.2f, 1, 0.1f * f))));
      t->SetLocalScale({1.1f, level % 2 ? -0.9f : 1.3f, 0.75f + 0.1f * f});
    }
    Vector3 position, scale;
    t->GetPositionAndLossyScale(position, scale);
    // Bit for bit: what the pass sees is what the game reads.
    EXPECT_EQ(position, t->GetPosition()) << "depth " << depth;
    EXPECT_EQ(scale, t->GetLossyScale()) << "depth " << depth;
    // The way back lands on the object's own origin.
    EXPECT_NEAR(glm::length(t->InverseTransformPoint(position)), 0.0f, 1e-3f) << "depth " << depth;
  }
}

}  // namespace
