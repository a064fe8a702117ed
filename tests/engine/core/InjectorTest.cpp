// The injector: one instance per type, handed to components before Awake;
// asking for a type nobody bound stops the program.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "support/EngineFixture.h"

namespace {

struct Service {
  int value = 7;
};
struct Unbound {};

// Records in Awake what injection had given it by then: 7 means the service was there, -1 that it
// was missing, and 0 that Awake never ran.
class Client : public engine::Component {
 public:
  void Inject(engine::Injector& injector) override { service = injector.TryResolve<Service>(); }
  void Awake() override { seenInAwake = service ? service->value : -1; }
  Service* service = nullptr;
  int seenInAwake = 0;
};

using InjectorTest = test::EngineFixture;

TEST_F(InjectorTest, ComponentsReceiveTheSameInstanceBeforeAwake) {
  engine::TypeRegistry::Instance().RegisterComponent<Client>("InjectorTestClient");
  auto shared = std::make_shared<Service>();
  engine.GetInjector().Bind<Service>(shared);
  // The client is put on a template object, so the instances looked at below are the two copies,
  // each injected on its own.
  auto* tpl = engine::GameObject::CreateTemplateObject("T");
  tpl->AddComponent(std::make_unique<Client>());
  auto* first = engine::Instantiate(tpl)->GetComponent<Client>();
  auto* second = engine::Instantiate(tpl)->GetComponent<Client>();
  EXPECT_EQ(first->seenInAwake, 7) << "injected before Awake";
  // Both copies must point to the bound object itself, not to a new Service for each.
  EXPECT_EQ(first->service, shared.get());
  EXPECT_EQ(second->service, shared.get());
  EXPECT_EQ(engine.GetInjector().Resolve<Service>(), shared.get());
}

// EXPECT_DEATH runs the statement in a child process and matches the text against its error
// output, so the test program itself goes on.
TEST(InjectorDeathTest, ResolvingAnUnboundTypeStopsTheProgram) {
  engine::Injector injector;
  EXPECT_DEATH(injector.Resolve<Unbound>(), "nothing is bound to");
}

}  // namespace
