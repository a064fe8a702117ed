// The arena's registry: constant-time add and remove by id, a walk that
// survives removals made during it, and entries whose object was destroyed.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "game/arena/TrackedSet.h"
#include "support/EngineFixture.h"

namespace {

class TrackedSetTest : public test::EngineFixture {
 protected:
  std::vector<engine::GameObject*> Make(int n) {
    std::vector<engine::GameObject*> out;
    for (int i = 0; i < n; ++i) out.push_back(engine::GameObject::Create("Item" + std::to_string(i)));
    return out;
  }
  static std::vector<engine::GameObject*> Walk(TrackedSet<engine::GameObject>& set) {
    std::vector<engine::GameObject*> seen;
    set.ForEach([&](engine::GameObject& go) { seen.push_back(&go); });
    return seen;
  }
};

TEST_F(TrackedSetTest, RemovalsDuringAWalkNeitherSkipNorRepeatAnEntry) {
  auto items = Make(6);
  TrackedSet<engine::GameObject> set;
  for (auto* go : items) set.Add(go->GetInstanceID(), go);
  set.Add(items[2]->GetInstanceID(), items[2]);  // the same id again replaces, it does not add
  ASSERT_EQ(set.Count(), 6u);

  // Each visit removes itself and the last entry: every entry is visited once
  // until it is removed, and none twice.
  std::vector<engine::GameObject*> seen;
  set.ForEach([&](engine::GameObject& go) {
    seen.push_back(&go);
    set.Remove(go.GetInstanceID());
    if (&go == items[0]) set.Remove(items[5]->GetInstanceID());
  });
  EXPECT_EQ(seen, (std::vector<engine::GameObject*>{items[0], items[1], items[2], items[3], items[4]}));
  EXPECT_TRUE(set.Empty());
  EXPECT_TRUE(Walk(set).empty());

  // After the walk the list has closed up: adds and removals work as before.
  for (auto* go : items) set.Add(go->GetInstanceID(), go);
  EXPECT_TRUE(set.Remove(items[1]->GetInstanceID()));
  EXPECT_FALSE(set.Remove(items[1]->GetInstanceID()));
  EXPECT_EQ(Walk(set), (std::vector<engine::GameObject*>{items[0], items[5], items[2], items[3], items[4]}))
      << "the last entry fills the gap";
}

TEST_F(TrackedSetTest, AnEntryWhoseObjectWasDestroyedIsDropped) {
  auto items = Make(3);
  TrackedSet<engine::GameObject> set;
  for (auto* go : items) set.Add(go->GetInstanceID(), go);
  engine::Destroy(items[1]);
  Step();
  EXPECT_EQ(set.Items().size(), 2u);
  EXPECT_EQ(Walk(set).size(), 2u);
  EXPECT_EQ(set.Count(), 2u);
}

}  // namespace
