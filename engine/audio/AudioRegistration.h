#pragma once
// Registers the audio module's component and asset types with the type
// registry, so that content files can name them.

namespace engine {
void RegisterAudioTypes();
}  // namespace engine
