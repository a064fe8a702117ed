#pragma once
// Registers the interface's component types with the engine's type
// registry, so that scenes and templates can name them.

namespace engine {

void RegisterUITypes();

}  // namespace engine
