/*
 * Enters three audio types in the shared TypeRegistry under quoted names, which content files must
 * match to use them.
 */
#include "engine/audio/AudioRegistration.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes() {
  TypeRegistry& r = TypeRegistry::Instance();
  r.RegisterComponent<AudioSource>("AudioSource");
  r.RegisterAsset<AudioClip>("AudioClip");
  r.RegisterAsset<AudioMixer>("AudioMixer");
}

}  // namespace engine
