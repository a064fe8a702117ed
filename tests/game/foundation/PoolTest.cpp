// Object pools: growth, delayed returns and their cancellation, adoption,
// clearing, and lookups by name.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/foundation/FoundationRegistration.h"
#include "game/foundation/PoolManager.h"
#include "support/EngineFixture.h"

namespace {

// Drives pools through their manager and checks the copies they hand out, take back and make. The
// fixture registers the foundation types first, then builds an inactive template named "Crystal"
// and a manager; the tests create pools from that template and pass its copies between GetFromPool
// or Get and ReturnToPool. Pools are matched by object name, so another object called "Crystal"
// counts as one of theirs. Delayed returns and destruction show their effect only after the test
// steps frames.
class PoolTest : public test::EngineFixture {
 protected:
  PoolTest() {
    RegisterFoundationTypes();
    tpl = engine::GameObject::Create("Crystal");
    tpl->SetActive(false);
    manager = engine::GameObject::Create("Pools")->AddComponent<PoolManager>();
  }
  engine::GameObject* tpl;
  PoolManager* manager;
};

TEST_F(PoolTest, ADryPoolGrowsByOneCopyPerRequest) {
  PoolController* pool = manager->CreatePool(tpl, 2);
  EXPECT_EQ(pool->GetGameObject()->GetName(), "pool___Crystal");
  auto* a = pool->Get();
  auto* b = pool->Get();
  // The pool was made with two copies, so this third request finds none free. It grows by exactly
  // one, and objectsNumber follows the real count from 2 to 3.
  auto* c = pool->Get();
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  EXPECT_EQ(pool->ElementCount(), 3u);
  EXPECT_EQ(pool->objectsNumber, 3);
  EXPECT_TRUE(c->IsActiveInHierarchy());
  EXPECT_EQ(c->GetName(), "Crystal");

  // The first free copy in creation order comes out first.
  manager->ReturnToPool(b);
  // The return order is b then a, the reverse of creation. Getting a first therefore shows that
  // free copies are searched in creation order, not taken from a stack or a queue of returns.
  manager->ReturnToPool(a);
  EXPECT_FALSE(a->IsActiveSelf());
  EXPECT_EQ(a->GetTransform()->GetParent(), pool->GetTransform());
  EXPECT_EQ(pool->Get(), a);
  EXPECT_EQ(pool->Get(), b);
}

TEST_F(PoolTest, AnEarlierReturnCancelsThePendingDelayedReturn) {
  manager->CreatePool(tpl, 1);
  engine::GameObject* copy = manager->GetFromPool(tpl, 1);
  manager->ReturnToPool(copy, 1.0f);
  manager->ReturnToPool(copy);  // returned at once
  EXPECT_FALSE(copy->IsActiveSelf());
  engine::GameObject* again = manager->GetFromPool(tpl, 1);
  ASSERT_EQ(again, copy) << "the same copy is handed out again";
  // The delay was 1 second and 1.5 seconds pass, so a return still pending from before would have
  // fired by now and switched off a copy that is in use again.
  StepSeconds(1.5f);
  EXPECT_TRUE(again->IsActiveSelf()) << "the stale delayed return must not take it back";

  // A delayed return runs on game time.
  manager->ReturnToPool(again, 1.0f);
  // With the time scale at 0 the 120 frames add no game time, so the one second delay does not
  // shorten. After the scale is restored, 1.05 seconds just covers the full delay.
  engine::Time::SetTimeScale(0);
  Step(120);
  EXPECT_TRUE(again->IsActiveSelf());
  engine::Time::SetTimeScale(1);
  StepSeconds(1.05f);
  EXPECT_FALSE(again->IsActiveSelf());
}

TEST_F(PoolTest, ClearReturnsEveryCopyAndCancelsEveryDelayedReturn) {
  manager->CreatePool(tpl, 3);
  auto* a = manager->GetFromPool(tpl, 3);
  auto* b = manager->GetFromPool(tpl, 3);
  manager->ReturnToPool(a, 0.5f);
  manager->Clear();
  EXPECT_FALSE(a->IsActiveSelf());
  EXPECT_FALSE(b->IsActiveSelf());
  auto* first = manager->GetFromPool(tpl, 3);
  EXPECT_EQ(first, a);
  // The return of a was due after 0.5 seconds. Clear handed the same copy back to the pool, so
  // waiting a full second shows that the old request does not touch its new use.
  StepSeconds(1.0f);
  EXPECT_TRUE(first->IsActiveSelf());
}

TEST_F(PoolTest, ForeignObjectsAndUnknownNames) {
  engine::LogCapture log;
  PoolController* pool = manager->CreatePool(tpl, 1);
  // Asking again for the same template returns the existing pool and logs it; the requested size
  // of 5 is ignored, so the count stays at 1.
  EXPECT_EQ(manager->CreatePool(tpl, 5), pool);
  EXPECT_TRUE(log.Contains("pool Crystal already exists"));
  EXPECT_EQ(pool->objectsNumber, 1);

  // A stranger with the template's name is adopted.
  auto* stranger = engine::GameObject::Create("Crystal");
  manager->ReturnToPool(stranger);
  EXPECT_EQ(pool->ElementCount(), 2u);
  EXPECT_EQ(pool->objectsNumber, 2);
  EXPECT_FALSE(stranger->IsActiveSelf());

  // No pool by that name: none handed out, none made; a return destroys it.
  EXPECT_EQ(manager->GetFromPool(std::string("Gold")), nullptr);
  EXPECT_EQ(manager->Pools.count("Gold"), 0u);
  // The reference turns false once its object is destroyed, so it can be tested after the object
  // is gone, which a raw pointer could not.
  engine::Ref<engine::GameObject> gold(engine::GameObject::Create("Gold"));
  manager->ReturnToPool(gold.Get(), 0.1f);
  StepSeconds(0.2f);
  EXPECT_TRUE(gold) << "a delayed return of an unknown object does nothing";
  manager->ReturnToPool(gold.Get());
  Step();
  EXPECT_FALSE(gold);
}

TEST_F(PoolTest, EveryCopyIsFoundWhereverItsIdLies) {
  // Strangers made before the pool's first copy and long after its last
  // (with thousands of other objects between) are known as well as the
  // copies themselves, each as its own element.
  auto* early = engine::GameObject::Create("Crystal");
  PoolController* pool = manager->CreatePool(tpl, 3);
  std::vector<engine::GameObject*> others;
  for (int i = 0; i < 3000; ++i) others.push_back(engine::GameObject::Create("Other"));
  auto* late = engine::GameObject::Create("Crystal");
  std::vector<engine::GameObject*> objects = {early, late};
  // The pool's own copies are collected before the strangers are returned. Afterwards the elements
  // would include the strangers too, and they would be listed twice.
  for (const PoolElement& e : pool->Elements()) objects.push_back(e.Instanse.Get());
  manager->ReturnToPool(early);
  manager->ReturnToPool(late);
  ASSERT_EQ(pool->ElementCount(), 5u);
  for (engine::GameObject* go : objects) {
    const PoolElement* e = pool->FindElement(go);
    ASSERT_NE(e, nullptr) << go->GetInstanceID();
    EXPECT_EQ(e->Instanse.Get(), go);
  }
  for (engine::GameObject* go : others) EXPECT_EQ(pool->FindElement(go), nullptr);
}

TEST_F(PoolTest, PoolsLiveAsLongAsTheirManager) {
  manager->CreatePool(tpl, 2);
  // The holder is looked up before the manager is destroyed, because the manager's map is the way
  // to it. It lives in the persistent scene, so no scene unload would remove it.
  engine::Ref<engine::GameObject> holder(manager->Pools["Crystal"]->GetGameObject());
  EXPECT_EQ(holder->GetScene(), engine.Scenes().PersistentScene()) << "root pools are kept across loads";
  engine::Destroy(manager->GetGameObject());
  Step();
  Step();
  EXPECT_FALSE(holder);
}

}  // namespace
