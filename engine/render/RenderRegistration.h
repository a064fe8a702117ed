#pragma once
// Registers the render module's component and asset types with the type
// registry, so that content files can name them.

namespace engine {
void RegisterRenderTypes();
}  // namespace engine
