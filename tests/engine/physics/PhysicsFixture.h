#pragma once
// A real engine with a physics world, stepped one fixed step (0.02 s) at a
// time, and a component that counts the trigger callbacks its object gets,
// per other object's name.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

namespace test {

class ContactLog : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override { Note("enter", other, enter); }
  void OnTriggerStay(engine::Collider& other) override { Note("stay", other, stay); }
  void OnTriggerExit(engine::Collider& other) override { Note("exit", other, exit); }

  std::map<std::string, int> enter, stay, exit;
  std::vector<std::string> events;  // "enter:B", in order

 private:
  void Note(const char* what, engine::Collider& other, std::map<std::string, int>& counts) {
    const std::string& name = other.GetGameObject()->GetName();
    counts[name] += 1;
    events.push_back(std::string(what) + ":" + name);
  }
};

class PhysicsFixture : public EngineFixture {
 protected:
  PhysicsFixture() {
    engine::RegisterPhysicsTypes();
    engine.AddSystem(&physics);
  }

  // n frames of exactly one fixed step each.
  void FixedSteps(int n = 1) { Step(n, 0.02f); }

  engine::GameObject* Make(const std::string& name, engine::Vector3 position, int layer = 0) {
    auto* go = engine::GameObject::Create(name);
    go->SetLayer(layer);
    go->GetTransform()->SetPosition(position);
    return go;
  }
  engine::SphereCollider* Sphere(engine::GameObject* go, float radius, bool trigger) {
    auto* c = go->AddComponent<engine::SphereCollider>();
    c->SetRadius(radius);
    c->SetIsTrigger(trigger);
    return c;
  }
  engine::Rigidbody* Body(engine::GameObject* go, bool kinematic) {
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->SetKinematic(kinematic);
    return rb;
  }

  engine::PhysicsWorld physics;
};

}  // namespace test
