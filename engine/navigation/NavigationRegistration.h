#pragma once
// Registers the navigation module's component types with the type registry,
// so that content files can name them. The app and tests call it once at
// start-up.

namespace engine {

void RegisterNavigationTypes();

}  // namespace engine
