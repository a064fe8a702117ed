#pragma once
// The game's audio service: one instance made at start-up from the template
// that the game configuration names, kept across scene loads. Music and sound
// cues arrive with the audio work; for now it only exists to be shared.

#include "engine/core/Component.h"

class AudioManager : public engine::Component {
 public:
  void Awake() override;
};
