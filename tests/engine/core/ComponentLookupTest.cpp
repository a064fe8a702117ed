// Component lookups keep the cast's answer per concrete type: they must
// still give exactly what dynamic_cast gives, for classes and for
// interfaces that sit at an offset inside the component.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "support/EngineFixture.h"

namespace {

class IHurt {
 public:
  virtual ~IHurt() = default;
  virtual int Hurt() = 0;
};

class IHeal {
 public:
  virtual ~IHeal() = default;
  virtual int Heal() = 0;
};

class Plain : public engine::Component {};

// The interfaces come after Component, so their pointers differ from the component's.
class Hurter : public engine::Component, public IHurt {
 public:
  int Hurt() override { return 1; }
};

class Both : public engine::Component, public IHeal, public IHurt {
 public:
  int Hurt() override { return 2; }
  int Heal() override { return 3; }
};

class Derived : public Hurter {
 public:
  int Hurt() override { return 4; }
};

using ComponentLookupTest = test::EngineFixture;

TEST_F(ComponentLookupTest, GivesWhatDynamicCastGivesForEveryTypeAndOrder) {
  // The same types in different orders, on several objects, asked again and again.
  auto* a = engine::GameObject::Create("A");
  a->AddComponent<Plain>();
  a->AddComponent<Both>();
  a->AddComponent<Hurter>();
  auto* b = engine::GameObject::Create("B");
  b->AddComponent<Derived>();
  b->AddComponent<Plain>();
  auto* c = engine::GameObject::Create("C");
  c->AddComponent<Plain>();
  for (int round = 0; round < 3; ++round) {
    for (engine::GameObject* go : {a, b, c}) {
      IHurt* hurt = nullptr;
      IHeal* heal = nullptr;
      Hurter* hurter = nullptr;
      std::vector<IHurt*> hurts;
      for (const auto& comp : go->Components()) {
        auto* h = dynamic_cast<IHurt*>(comp.get());
        if (h && !hurt) hurt = h;
        if (h) hurts.push_back(h);
        if (auto* x = dynamic_cast<IHeal*>(comp.get()); x && !heal) heal = x;
        if (auto* x = dynamic_cast<Hurter*>(comp.get()); x && !hurter) hurter = x;
      }
      EXPECT_EQ(go->GetComponent<IHurt>(), hurt) << go->GetName();
      EXPECT_EQ(go->GetComponent<IHeal>(), heal) << go->GetName();
      EXPECT_EQ(go->GetComponent<Hurter>(), hurter) << go->GetName();
      EXPECT_EQ(go->GetComponents<IHurt>(), hurts) << go->GetName();
    }
  }
  EXPECT_EQ(a->GetComponent<IHurt>()->Hurt(), 2);
  EXPECT_EQ(a->GetComponent<IHeal>()->Heal(), 3);
  EXPECT_EQ(b->GetComponent<IHurt>()->Hurt(), 4);
  EXPECT_EQ(b->GetComponent<Hurter>()->Hurt(), 4);
  EXPECT_EQ(c->GetComponent<IHurt>(), nullptr);
  EXPECT_EQ(c->GetComponent<Derived>(), nullptr);
  EXPECT_EQ(engine::Engine::Current()->FindObjectsOfType<Hurter>().size(), 2u);
}

}  // namespace
