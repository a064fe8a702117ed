#pragma once
// The steps every rendered sound shares: placing voices on the time line
// (a looping sound wraps a voice's tail around to its start, so the loop
// joins without a seam), echo, and the final level.
#include <cstddef>
#include <vector>

namespace synth {

class Mixdown {
public:
  // Adds `voice` into `buffer` from sample `at`; with `wrap`, samples past the
  // end continue at the buffer's start, otherwise the buffer grows.
  static void Add(std::vector<float>& buffer, const std::vector<float>& voice, size_t at, bool wrap);

  // Feedback echo. For a looping buffer it runs over two copies and keeps the
  // second, so the echo of the loop's end sounds over its start.
  static void Echo(std::vector<float>& buffer, int sampleRate, double delay, double feedback, double mix, bool loop);

  // Scales the buffer so that its largest sample is `peak` (0..1). A silent
  // buffer stays silent.
  static void Normalise(std::vector<float>& buffer, double peak);

  // A short fade at the end of a one-shot, so it never stops on a click.
  static void FadeOut(std::vector<float>& buffer, int sampleRate, double seconds);
};

}  // namespace synth
