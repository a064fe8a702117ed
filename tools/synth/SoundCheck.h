#pragma once
// Measures a rendered sound and judges it: it must be audible, must not
// clip, a one-shot must end at rest, and a looping sound must join its end
// to its start without a click.
#include <string>
#include <vector>

#include "Wav.h"

namespace synth {

struct SoundReport {
  double seconds = 0;
  double peak = 0;     // largest |sample|, 0..1
  double rmsDb = -200; // loudness of the loudest 50 ms window, dBFS
  double seamJump = 0; // loops: |last - first| sample
  double seamLimit = 0;
  std::vector<std::string> problems;
};

class SoundCheck {
public:
  static SoundReport Measure(const Sound& sound, bool loops);

  static constexpr double kSilentDb = -36;    // loudest window below this counts as silent
  static constexpr double kClipLevel = 0.98;  // any sample at or above this counts as clipped
};

}  // namespace synth
