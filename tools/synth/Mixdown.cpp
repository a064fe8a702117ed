/*
 * Mixes and finishes sample buffers in place. Add places the voices, and Echo, FadeOut and
 * Normalise then work on the whole sum. Add and Echo can lengthen a one-shot, so a fade belongs
 * after them, and levelling comes last because the other steps change the peak.
 */
#include "Mixdown.h"

#include <algorithm>
#include <cmath>

namespace synth {

void Mixdown::Add(std::vector<float>& buffer, const std::vector<float>& voice, size_t at, bool wrap) {
  if (wrap) {
    if (buffer.empty()) return;
    // The modulo also handles a voice longer than the buffer, which goes round several times. With
    // 10 samples and at = 8, a voice of 4 lands on 8, 9, 0 and 1.
    for (size_t k = 0; k < voice.size(); ++k) buffer[(at + k) % buffer.size()] += voice[k];
    return;
  }
  if (buffer.size() < at + voice.size()) buffer.resize(at + voice.size(), 0.0f);
  for (size_t k = 0; k < voice.size(); ++k) buffer[at + k] += voice[k];
}

void Mixdown::Echo(std::vector<float>& buffer, int sampleRate, double delay, double feedback, double mix, bool loop) {
  const size_t d = size_t(std::lround(delay * sampleRate));
  if (d == 0 || buffer.empty() || mix <= 0) return;
  if (!loop) {
    // Leave room for the echo to die away below -60 dB.
    double repeats = feedback > 0 ? std::ceil(std::log(0.001) / std::log(feedback)) : 1;
    // A feedback of 0.5 needs 10 repeats to fall below 0.001, so 10 delays of silence are added;
    // 40 is the limit.
    buffer.resize(buffer.size() + size_t(std::min(repeats, 40.0)) * d, 0.0f);
  }
  const size_t n = buffer.size();
  const size_t passes = loop ? 2 : 1;
  std::vector<float> wet(n * passes, 0.0f);
  for (size_t k = 0; k < n * passes; ++k) {
    float dry = buffer[k % n];
    float back = k >= d ? wet[k - d] : 0.0f;
    wet[k] = float(dry * mix + back * feedback);
  }
  for (size_t k = 0; k < n; ++k) {
    // The wet line already holds the dry signal scaled by mix; echoes are
    // what is left once that is taken out.
    float w = wet[k + (passes - 1) * n] - float(buffer[k] * mix);
    buffer[k] += w;
  }
}

void Mixdown::Normalise(std::vector<float>& buffer, double peak) {
  float m = 0;
  for (float v : buffer) m = std::max(m, std::fabs(v));
  // Avoids dividing by zero or blowing up residual noise.
  if (m <= 1e-9f) return;
  const float g = float(peak / m);
  for (float& v : buffer) v *= g;
}

void Mixdown::FadeOut(std::vector<float>& buffer, int sampleRate, double seconds) {
  size_t n = std::min(buffer.size(), size_t(seconds * sampleRate));
  // Runs backwards from the last sample, which is multiplied by 0.
  for (size_t k = 0; k < n; ++k) buffer[buffer.size() - 1 - k] *= float(k) / float(n);
}

}  // namespace synth
