#pragma once
// A real engine with physics and a navigation mesh service, and a small
// arena: a 30 x 30 ground box whose top is at height 0 and a wall across the
// middle (x = 0, from z = -8 to 8) on the obstacle layer.

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationRegistration.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace test {

constexpr int kObstacleLayer = 7;

class NavigationFixture : public EngineFixture {
 protected:
  NavigationFixture() {
    engine::RegisterPhysicsTypes();
    engine::RegisterNavigationTypes();
    engine.AddSystem(&physics);
    engine.AddSystem(&navMesh);
  }

  engine::GameObject* Box(const std::string& name, engine::Vector3 at, engine::Vector3 size, int layer) {
    auto* go = engine::GameObject::Create(name);
    go->SetLayer(layer);
    go->GetTransform()->SetPosition(at);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    return go;
  }

  // Ground and wall; the mesh is built for agents of radius 0.5.
  engine::NavMeshSurface* Arena() {
    auto* ground = Box("Ground", engine::Vector3(0, -0.5f, 0), engine::Vector3(30, 1, 30), 13);
    auto* surface = ground->AddComponent<engine::NavMeshSurface>();
    surface->SetObstacleLayers(1u << kObstacleLayer);
    wall = Box("Wall", engine::Vector3(0, 1, 0), engine::Vector3(1, 2, 16), kObstacleLayer);
    return surface;
  }

  engine::NavMeshAgent* Agent(engine::Vector3 at, bool withBody) {
    auto* go = engine::GameObject::Create("Agent");
    go->GetTransform()->SetPosition(at);
    if (withBody) {
      go->AddComponent<engine::Rigidbody>()->SetFreezeRotation(true);
      auto* capsule = go->AddComponent<engine::CapsuleCollider>();
      capsule->SetRadius(0.4f);
      capsule->SetCenter(engine::Vector3(0, 1, 0));
    }
    return go->AddComponent<engine::NavMeshAgent>();
  }

  engine::PhysicsWorld physics;
  engine::NavMesh navMesh;
  engine::GameObject* wall = nullptr;
};

}  // namespace test
