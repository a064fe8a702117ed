#include "SoundCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace synth {

static std::string Fmt(const char* f, double v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, f, v);
  return buf;
}

SoundReport SoundCheck::Measure(const Sound& sound, bool loops) {
  SoundReport r;
  const auto& x = sound.samples;
  r.seconds = sound.Seconds();
  if (x.size() < 16) {
    r.problems.push_back("shorter than 16 samples");
    return r;
  }
  size_t clipped = 0;
  for (float v : x) {
    r.peak = std::max(r.peak, double(std::fabs(v)));
    if (std::fabs(v) >= kClipLevel) ++clipped;
  }
  // Loudest 50 ms window, so a short click in a long silence does not pass
  // as a sound and a quiet tail does not fail a loud one.
  const size_t w = std::max<size_t>(1, size_t(sound.sampleRate * 0.05));
  double sum = 0, best = 0;
  for (size_t k = 0; k < x.size(); ++k) {
    sum += double(x[k]) * x[k];
    if (k >= w) sum -= double(x[k - w]) * x[k - w];
    best = std::max(best, sum / double(std::min(k + 1, w)));
  }
  r.rmsDb = best > 0 ? 10 * std::log10(best) : -200;
  if (r.rmsDb < kSilentDb) r.problems.push_back("silent: loudest 50 ms at " + Fmt("%.1f dBFS", r.rmsDb));
  if (clipped) r.problems.push_back("clips: " + std::to_string(clipped) + " sample(s) at full scale");

  if (loops) {
    // The step across the seam must look like any other step near it: no
    // larger than the largest step in the 5 ms on either side, with a little
    // room for rounding.
    const size_t n = x.size(), span = std::min<size_t>(n / 2, sound.sampleRate / 200);
    double local = 0;
    for (size_t k = 1; k < span; ++k) {
      local = std::max(local, double(std::fabs(x[k] - x[k - 1])));
      local = std::max(local, double(std::fabs(x[n - k] - x[n - k - 1])));
    }
    r.seamJump = std::fabs(double(x[n - 1]) - x[0]);
    r.seamLimit = local * 1.5 + 0.002;
    if (r.seamJump > r.seamLimit)
      r.problems.push_back("clicks at the loop point: jump " + Fmt("%.4f", r.seamJump) + " where nearby steps reach " +
                           Fmt("%.4f", local));
  } else if (std::fabs(x.back()) > 0.01) {
    r.problems.push_back("ends on a click: last sample " + Fmt("%.3f", x.back()));
  }
  return r;
}

}  // namespace synth
