#pragma once
// Registers the physics module's component and asset types with the type
// registry, so that content files can name them. The app and tests call it
// once at start-up.

namespace engine {

void RegisterPhysicsTypes();

}  // namespace engine
