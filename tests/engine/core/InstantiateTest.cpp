// Instantiate copies a template tree with its fields, remapping references
// inside the tree and keeping those outside it.

#include <gtest/gtest.h>

#include "engine/core/Archive.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "support/EngineFixture.h"

namespace {

// Carries a reference of each kind to be told apart: to an object in the copied tree, to one
// outside it, and to the component itself. notAField is left out of Fields, so a copy must not
// receive it.
class Linker : public engine::Component {
 public:
  void Fields(engine::Archive& a) override {
    a.Field("speed", speed);
    a.Field("names", names);
    a.Field("inside", inside);
    a.Field("outside", outside);
    a.Field("self", self);
  }
  float speed = 1;
  std::vector<std::string> names;
  engine::Ref<engine::Transform> inside;
  engine::Ref<engine::GameObject> outside;
  engine::Ref<Linker> self;
  int notAField = 0;
};

class InstantiateTest : public test::EngineFixture {
 protected:
  void SetUp() override { engine::TypeRegistry::Instance().RegisterComponent<Linker>("Linker"); }
};

TEST_F(InstantiateTest, CopiesFieldsAndRemapsOnlyReferencesInsideTheTree) {
  auto* outsider = engine::GameObject::Create("Outsider");
  auto* root = engine::GameObject::Create("Root");
  auto* child = engine::GameObject::Create("Child", root->GetTransform());
  child->GetTransform()->SetLocalPosition({1, 2, 3});
  child->SetLayer(8);
  auto* l = root->AddComponent<Linker>();
  l->speed = 7;
  l->names = {"a", "b"};
  l->inside = child->GetTransform();
  l->outside = outsider;
  l->self = l;
  l->notAField = 42;

  auto* copy = engine::Instantiate(root);
  ASSERT_NE(copy, root);
  auto* cl = copy->GetComponent<Linker>();
  ASSERT_NE(cl, nullptr);
  EXPECT_EQ(cl->speed, 7);
  EXPECT_EQ(cl->names, l->names);
  // The copy shows the initial value 0, not the 42 set on the original: it is built anew and then
  // filled through Fields.
  EXPECT_EQ(cl->notAField, 0) << "only fields are copied";
  ASSERT_EQ(copy->GetTransform()->ChildCount(), 1);
  engine::Transform* copiedChild = copy->GetTransform()->GetChild(0);
  // Must be the new child; pointing to the old one would tie the copy to the tree it came from.
  EXPECT_EQ(cl->inside.Get(), copiedChild);
  EXPECT_EQ(cl->self.Get(), cl);
  EXPECT_EQ(cl->outside.Get(), outsider);
  EXPECT_EQ(copiedChild->GetLocalPosition(), engine::Vector3(1, 2, 3));
  EXPECT_EQ(copiedChild->GetGameObject()->GetLayer(), 8);
  EXPECT_NE(copy->GetInstanceID(), root->GetInstanceID());
  EXPECT_EQ(copy->GetName(), "Root");
}

TEST_F(InstantiateTest, PlacesTheCopyUnderAParentAndReferencesReadNullAfterDestroy) {
  auto* parent = engine::GameObject::Create("Parent");
  parent->GetTransform()->SetPosition({10, 0, 0});
  auto* tpl = engine::GameObject::Create("T");
  tpl->GetTransform()->SetLocalPosition({1, 0, 0});
  auto* copy = engine::Instantiate(tpl, parent->GetTransform());
  EXPECT_EQ(copy->GetTransform()->GetParent(), parent->GetTransform());
  // The local position is kept under the new parent: 10 + 1 = 11.
  EXPECT_EQ(copy->GetTransform()->GetPosition(), engine::Vector3(11, 0, 0));

  engine::Ref<engine::GameObject> ref(copy);
  // Only the parent is destroyed; the copy goes with it as its child, which the Ref shows after
  // the frame has ended.
  engine::Destroy(parent);
  EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
  Step();
  EXPECT_FALSE(ref);
}

// The flag of SetParent chooses what is kept: true keeps the world position and works out a new
// local one, false keeps the local values and lets the object move in the world.
TEST_F(InstantiateTest, TransformsReparentKeepingWorldPlacementOrNot) {
  auto* a = engine::GameObject::Create("A");
  a->GetTransform()->SetPosition({5, 0, 0});
  a->GetTransform()->SetLocalScale({2, 2, 2});
  auto* b = engine::GameObject::Create("B");
  b->GetTransform()->SetPosition({6, 0, 0});
  b->GetTransform()->SetParent(a->GetTransform(), true);
  EXPECT_NEAR(b->GetTransform()->GetPosition().x, 6, 1e-5);
  // The parent stands at 5 with scale 2, so world 6 becomes (6 - 5) / 2 = 0.5.
  EXPECT_NEAR(b->GetTransform()->GetLocalPosition().x, 0.5f, 1e-5);
  auto* c = engine::GameObject::Create("C");
  c->GetTransform()->SetPosition({1, 0, 0});
  c->GetTransform()->SetParent(a->GetTransform(), false);
  // Local 1 is kept, so the world position becomes 5 + 2 * 1 = 7.
  EXPECT_NEAR(c->GetTransform()->GetPosition().x, 7, 1e-5);
  // A new child goes to the end, after B at index 0.
  EXPECT_EQ(c->GetTransform()->GetSiblingIndex(), 1);
  c->GetTransform()->SetAsFirstSibling();
  EXPECT_EQ(a->GetTransform()->GetChild(0), c->GetTransform());
  auto* d = engine::GameObject::Create("D", b->GetTransform());
  // The path starts below the object asked, so A's own name isn't part of it.
  EXPECT_EQ(a->GetTransform()->Find("B/D"), d->GetTransform());
  EXPECT_EQ(a->GetTransform()->Find("B/X"), nullptr);
}

TEST_F(InstantiateTest, FindsObjectsAndComponentsInactiveOnesOnRequest) {
  auto* a = engine::GameObject::Create("A");
  a->AddComponent<Linker>();
  auto* b = engine::GameObject::Create("B");
  b->AddComponent<Linker>();
  b->SetActive(false);
  // Inactive objects are left out unless true is passed; GameObject::Find, used below, has no such
  // choice here and misses B.
  EXPECT_EQ(engine::FindObjectsOfType<Linker>().size(), 1u);
  EXPECT_EQ(engine::FindObjectsOfType<Linker>(true).size(), 2u);
  EXPECT_EQ(engine::GameObject::Find("B"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("A"), a);
}

}  // namespace
