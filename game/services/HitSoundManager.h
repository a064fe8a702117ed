#pragma once
// Gathers every enemy hit of a frame into one volley of hit sounds, played
// after the frame is drawn: n hits sound as n clips at 1/n volume each, so a
// crowd struck at once is as loud as one enemy. A component of the level
// scene; its routine runs from Init until the scene ends.

#include "engine/core/Component.h"

class AudioManager;

class HitSoundManager : public engine::Component {
 public:
  // Keeps the audio service and starts the end-of-frame volley.
  void Init(AudioManager* audioManager);
  void EnemyHit() { ++_enemiesHitCount; }
  int PendingHits() const { return _enemiesHitCount; }

 private:
  engine::Routine Volleys();

  AudioManager* _audioManager = nullptr;
  int _enemiesHitCount = 0;  // hits counted in the current frame
  engine::Coroutine _routine;
};
