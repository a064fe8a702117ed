// The arena game objects are made in: places never overlap, across slabs of
// any size, and a place given back is used again before new memory.

#include "engine/core/SlabArena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "support/EngineFixture.h"

namespace {

struct Shape {
  size_t place, alignment, slab, placesPerSlab;
};

class SlabArenaShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(SlabArenaShapes, PlacesAreAlignedAndNeverOverlapAcrossSlabs) {
  const Shape s = GetParam();
  engine::SlabArena arena(s.place, s.alignment, s.slab);
  const size_t count = 5 * s.placesPerSlab;
  std::vector<unsigned char*> places;
  for (size_t i = 0; i < count; ++i) {
    auto* p = static_cast<unsigned char*>(arena.Take());
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % s.alignment, 0u) << "place " << i;
    std::memset(p, static_cast<int>(i % 251), s.place);
    places.push_back(p);
  }
  EXPECT_EQ(arena.SlabCount(), 5u);
  for (size_t i = 0; i < count; ++i) {
    for (size_t b = 0; b < s.place; ++b) {
      ASSERT_EQ(places[i][b], i % 251) << "place " << i << " was written through another, at byte " << b;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, SlabArenaShapes,
                         ::testing::Values(Shape{96, 32, 1024, 10},   // slab aligned to its size, a tail unused
                                           Shape{64, 64, 1000, 15},   // a slab size that is no power of two
                                           Shape{320, 64, 320, 1}),   // one place per slab
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           return "Place" + std::to_string(info.param.place) + "Slab" + std::to_string(info.param.slab);
                         });

TEST(SlabArena, GivenBackPlacesAreTakenAgainBeforeNewMemory) {
  engine::SlabArena arena(128, 64, 4096);
  std::set<void*> first;
  for (int i = 0; i < 40; ++i) first.insert(arena.Take());
  const size_t slabs = arena.SlabCount();
  for (int round = 0; round < 100; ++round) {
    std::vector<void*> taken;
    for (void* p : first) arena.Give(p);
    for (int i = 0; i < 40; ++i) taken.push_back(arena.Take());
    ASSERT_EQ(std::set<void*>(taken.begin(), taken.end()), first) << "round " << round;
  }
  EXPECT_EQ(arena.SlabCount(), slabs);
}

using GameObjectMemoryTest = test::EngineFixture;

// A destroyed object's memory is where the next object is made; nothing of
// the old one may show through it, and references to the old one stay empty.
TEST_F(GameObjectMemoryTest, AnObjectMadeWhereADestroyedOneLayIsNewThroughout) {
  auto* parent = engine::GameObject::Create("Parent");
  auto* old = engine::GameObject::Create("Old", parent->GetTransform());
  engine::GameObject::Create("Child", old->GetTransform());
  old->GetTransform()->SetLocalPosition({3, 4, 5});
  old->SetLayer(7);
  old->SetActive(false);
  const engine::Ref<engine::GameObject> oldRef = old;
  const engine::Ref<engine::Transform> oldTransform = old->GetTransform();
  engine::Destroy(old);
  Step();
  ASSERT_FALSE(oldRef);

  for (int i = 0; i < 3; ++i) {
    auto* made = engine::GameObject::Create("New");
    EXPECT_FALSE(oldRef) << "object " << i;
    EXPECT_FALSE(oldTransform) << "object " << i;
    engine::Transform* t = made->GetTransform();
    EXPECT_EQ(t->GetGameObject(), made);
    EXPECT_EQ(t->GetParent(), nullptr);
    EXPECT_TRUE(t->Children().empty());
    EXPECT_EQ(t->GetLocalPosition(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(made->GetLayer(), 0);
    EXPECT_TRUE(made->IsActiveInHierarchy());
    EXPECT_EQ(made->GetName(), "New");
    EXPECT_EQ(made->Components().size(), 1u);
  }
  EXPECT_TRUE(parent->GetTransform()->Children().empty());
}

}  // namespace
