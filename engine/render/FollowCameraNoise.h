#pragma once
// Shake for a follow camera on the same object: a smooth wobble of the view
// along the camera's right and up axes, `amplitude` world units times
// `amplitudeGain` at `frequency` Hz times `frequencyGain`. Game code drives
// the gains (a fading shake sets the amplitude gain every frame); a gain of
// 0, the default, keeps the view still. A global shake scale (the player's
// screen-shake option) multiplies every camera's amplitude: 0 stills them all.

#include "engine/core/GameObject.h"  // complete before Archive.h reads object references
#include "engine/core/Archive.h"
#include "engine/core/Component.h"

namespace engine {

class FollowCameraNoise : public Component {
 public:
  void Fields(Archive& a) override;

  float GetAmplitudeGain() const { return _amplitudeGain; }
  void SetAmplitudeGain(float gain) { _amplitudeGain = gain; }
  float GetFrequencyGain() const { return _frequencyGain; }
  void SetFrequencyGain(float gain) { _frequencyGain = gain; }

  // Every camera's shake is multiplied by this (default 1; 0 turns shake off).
  static float GlobalAmplitudeScale();
  static void SetGlobalAmplitudeScale(float scale);

  // Advances the noise clock (scaled seconds).
  void Step(float dt) { _clock += dt * _frequencyGain; }
  // Offset in camera space (x right, y up), world units.
  Vector2 Offset() const;

 private:
  float _amplitude = 0.4f;
  float _frequency = 6.0f;
  float _amplitudeGain = 0.0f;
  float _frequencyGain = 1.0f;
  double _clock = 0;
};

}  // namespace engine
