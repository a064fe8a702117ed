#pragma once
// A sound effect source (content/sounds/sfx/<name>.json): layers of voices
// started at their own times, an optional echo, the final peak level and
// whether the effect loops. A looping effect is exactly `length` seconds and
// its layers wrap around its end.
#include <optional>
#include <string>
#include <vector>

#include "Tone.h"
#include "Wav.h"

namespace synth {

class SfxPatch {
public:
  static std::optional<SfxPatch> Load(const std::string& path, std::string& error);
  Sound Render() const;

  bool loop = false;
  double length = 0;  // seconds; 0 = as long as the layers
  double peak = 0.7;
  double echoDelay = 0, echoFeedback = 0, echoMix = 0;
  int sampleRate = 44100;
  std::vector<Voice> layers;
};

}  // namespace synth
