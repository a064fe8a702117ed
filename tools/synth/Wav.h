#pragma once
// Mono 16-bit PCM WAV files: the only format the sound build writes. Samples
// in memory are floats in [-1, 1].
#include <optional>
#include <string>
#include <vector>

namespace synth {

struct Sound {
  int sampleRate = 44100;
  std::vector<float> samples;
  double Seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
};

class Wav {
public:
  static bool Write(const std::string& path, const Sound& sound, std::string& error);
  // Reads 16-bit PCM, mono or stereo (stereo is averaged to mono).
  static std::optional<Sound> Read(const std::string& path, std::string& error);
};

}  // namespace synth
