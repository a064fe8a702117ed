#include "game/services/VibrationManager.h"

#include "engine/core/Engine.h"

void VibrationManager::Awake() {
  if (!GetTransform()->GetParent()) engine::DontDestroyOnLoad(GetGameObject());
}
