#include "game/services/AudioManager.h"

#include "engine/core/Engine.h"

void AudioManager::Awake() {
  if (!GetTransform()->GetParent()) engine::DontDestroyOnLoad(GetGameObject());
}
