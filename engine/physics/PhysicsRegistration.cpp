/*
 * Registers the four physics components and the settings asset with the shared type registry, each
 * under a fixed string; content that names a type depends on that string staying the same.
 */
#include "engine/physics/PhysicsRegistration.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
  TypeRegistry& r = TypeRegistry::Instance();
  r.RegisterComponent<SphereCollider>("SphereCollider");
  r.RegisterComponent<CapsuleCollider>("CapsuleCollider");
  r.RegisterComponent<BoxCollider>("BoxCollider");
  r.RegisterComponent<Rigidbody>("Rigidbody");
  r.RegisterAsset<PhysicsSettings>("PhysicsSettings");
}

}  // namespace engine
