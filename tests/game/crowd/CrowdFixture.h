#pragma once
// A real engine with a physics world for the crowd's tests, and templates
// made in code: a unit or agent template is one object carrying the given
// component (and, for agents, a small trigger sphere so others find it).

#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/Template.h"
#include "engine/core/Archive.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "game/crowd/CrowdRegistration.h"
#include "support/EngineFixture.h"

namespace test {

class CrowdFixture : public EngineFixture {
 protected:
  CrowdFixture() {
    engine::RegisterPhysicsTypes();
    RegisterCrowdTypes();
    engine.AddSystem(&physics);
    engine::Random::InitState(11);
  }

  // A template whose root carries a T (set up by configure) and, with
  // colliderRadius > 0, a trigger sphere.
  template <class T, class F>
  engine::AssetRef<engine::Template> MakeTemplate(F&& configure, float colliderRadius = 0, int layer = 0) {
    auto* root = engine::GameObject::CreateTemplateObject("Unit");
    root->SetLayer(layer);
    if (colliderRadius > 0) {
      auto* sphere = root->AddComponent<engine::SphereCollider>();
      sphere->SetRadius(colliderRadius);
      sphere->SetIsTrigger(true);
    }
    configure(*root->AddComponent<T>());
    auto tpl = std::make_shared<engine::Template>();
    tpl->SetRoot(root);
    return engine::AssetRef<engine::Template>(tpl, "templates/test/Unit.json");
  }
  template <class T>
  engine::AssetRef<engine::Template> MakeTemplate(float colliderRadius = 0, int layer = 0) {
    return MakeTemplate<T>([](T&) {}, colliderRadius, layer);
  }

  // Sets fields of a component or asset as a content file would.
  template <class T>
  static void SetFields(T& target, const engine::Json& json) {
    engine::LoadReport report;
    engine::Archive a = engine::Archive::ForLoad(json, report, "test", "", nullptr, nullptr);
    a.VisitObject(&json, nullptr, target);
    EXPECT_FALSE(report.HasErrors()) << json.dump();
  }

  // An object at a place, facing along forward, on a layer.
  engine::GameObject* Place(const char* name, engine::Vector3 position, engine::Vector3 forward = {0, 0, 1},
                            int layer = 0);

  engine::PhysicsWorld physics;
};

}  // namespace test
