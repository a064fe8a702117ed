/*
 * Turns the hits counted during a frame into one PlayHit call at its end and then starts the count
 * again from zero.
 */
#include "game/services/HitSoundManager.h"

#include "game/services/AudioManager.h"

void HitSoundManager::Init(AudioManager* audioManager) {
  _audioManager = audioManager;
  // Without this, a second Init would leave two loops running.
  if (_routine) StopCoroutine(_routine);
  _routine = StartCoroutine(Volleys());
}

engine::Routine HitSoundManager::Volleys() {
  while (true) {
    co_await engine::WaitForEndOfFrame{};
    if (_audioManager) _audioManager->PlayHit(_enemiesHitCount);
    _enemiesHitCount = 0;
  }
}
