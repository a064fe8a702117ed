/*
 * Reads a voice from JSON and computes its samples one at a time. Parse starts from the defaults
 * in Voice and replaces only what the JSON gives, and its range checks keep Render's divisions and
 * logarithmic slides within bounds. For each sample Render works out pitch and envelope, runs an
 * oscillator or the noise source, filters the result and only then scales it by envelope, gain and
 * velocity. Phases, filter history and noise state are local to one call, so equal arguments give
 * equal samples.
 */
#include "Tone.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Band-limited step correction (polyBLEP) for the square and saw edges, so
// high notes do not alias into a harsh whine.
double PolyBlep(double t, double dt) {
  // t is the phase and dt its step per sample, both in periods. The correction goes from -1 at the
  // edge to 0 one sample later.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  // On the last sample before the edge it climbs from 0 to 1, so a jump from -1 to 1 meets at 0
  // from both sides.
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// A biquad filter (the usual cookbook low- and high-pass), recomputed when
// its cutoff moves.
struct Biquad {
  // The b and a values are already divided by a0; x1, x2, y1 and y2 hold the last two inputs and
  // outputs. Set leaves that history alone, so the cutoff can move in mid-voice without restarting
  // the filter.
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  void Set(bool high, double cutoff, double q, double sr) {
    // Stays below half the sample rate: at 44100 Hz the ceiling is 19845 Hz, so a cutoff of 22000,
    // which Parse accepts, is lowered to that.
    cutoff = std::clamp(cutoff, 10.0, sr * 0.45);
    double w = 2 * kPi * cutoff / sr, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    double a0 = 1 + alpha;
    if (high) {
      b0 = (1 + c) / 2 / a0;
      b1 = -(1 + c) / a0;
    } else {
      b0 = (1 - c) / 2 / a0;
      b1 = (1 - c) / a0;
    }
    b2 = b0;
    a1 = -2 * c / a0;
    a2 = (1 - alpha) / a0;
  }
  double Run(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

struct Noise {
  uint32_t state;
  // Xorshift can never leave state 0, so seed 0 becomes 1 and the two sound alike.
  explicit Noise(uint32_t seed) : state(seed ? seed : 1) {}
  double Next() {  // xorshift32: small, fast and the same on every machine
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Dividing by 2^31 and subtracting 1 maps the 32-bit state to the range from -1 to just under
    // 1.
    return double(state) / 2147483648.0 - 1.0;
  }
};

// A missing key counts as success and leaves out at its default. Both limits are allowed values.
bool Num(const nlohmann::json& j, const char* key, double lo, double hi, double& out, const std::string& where,
         std::string& error) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_number() || it->get<double>() < lo || it->get<double>() > hi) {
    error = where + "." + key + ": must be a number from " + std::to_string(lo) + " to " + std::to_string(hi);
    return false;
  }
  out = it->get<double>();
  return true;
}

}  // namespace

std::optional<Voice> Tone::Parse(const nlohmann::json& j, const std::string& where, std::string& error,
                                    bool allowStart) {
  if (!j.is_object()) {
    error = where + ": must be an object";
    return std::nullopt;
  }
  static const char* kKeys[] = {"wave",   "duty",    "freq",    "to",      "slide",    "steps",
                                "vibrato", "detune", "attack",  "decay",   "sustain",  "hold",
                                "release", "gain",   "lowpass", "lowpassTo", "highpass", "resonance",
                                "start",   "drum",   "seed",    "comment"};
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : kKeys) known = known || it.key() == k;
    // A "start" that is not allowed gets the same message as a misspelt key.
    if (!known || (it.key() == "start" && !allowStart)) {
      error = where + "." + it.key() + ": unknown key";
      return std::nullopt;
    }
  }
  Voice s;
  if (j.contains("wave")) {
    std::string w = j["wave"].is_string() ? j["wave"].get<std::string>() : "";
    if (w == "sine") s.wave = Wave::Sine;
    else if (w == "square") s.wave = Wave::Square;
    else if (w == "saw") s.wave = Wave::Saw;
    else if (w == "triangle") s.wave = Wave::Triangle;
    else if (w == "noise") s.wave = Wave::Noise;
    else {
      error = where + ".wave: must be sine, square, saw, triangle or noise";
      return std::nullopt;
    }
  }
  // The chain stops at the first failure, so error describes that field. The lower limit of 1 for
  // freq keeps f1 / f0 in Render finite; 0 for "to" or a filter cutoff, meaning off, comes only
  // from leaving the key out.
  if (!Num(j, "duty", 0.01, 0.99, s.duty, where, error) || !Num(j, "freq", 1, 22000, s.freq, where, error) ||
      !Num(j, "to", 1, 22000, s.to, where, error) || !Num(j, "slide", 0, 30, s.slide, where, error) ||
      !Num(j, "detune", 0, 100, s.detune, where, error) || !Num(j, "attack", 0, 30, s.attack, where, error) ||
      !Num(j, "decay", 0, 30, s.decay, where, error) || !Num(j, "sustain", 0, 1, s.sustain, where, error) ||
      !Num(j, "hold", 0, 60, s.hold, where, error) || !Num(j, "release", 0, 30, s.release, where, error) ||
      !Num(j, "gain", 0, 4, s.gain, where, error) || !Num(j, "lowpass", 10, 22000, s.lowpass, where, error) ||
      !Num(j, "lowpassTo", 10, 22000, s.lowpassTo, where, error) ||
      !Num(j, "highpass", 10, 22000, s.highpass, where, error) ||
      !Num(j, "resonance", 0.3, 20, s.resonance, where, error) || !Num(j, "start", 0, 60, s.start, where, error))
    return std::nullopt;
  if (j.contains("vibrato")) {
    const auto& v = j["vibrato"];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
      error = where + ".vibrato: must be [depth in semitones, rate in Hz]";
      return std::nullopt;
    }
    s.vibratoDepth = v[0].get<double>();
    s.vibratoRate = v[1].get<double>();
  }
  if (j.contains("steps")) {
    const auto& v = j["steps"];
    if (!v.is_array()) {
      error = where + ".steps: must be a list of [time, pitch factor]";
      return std::nullopt;
    }
    for (const auto& p : v) {
      if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() || p[1].get<double>() <= 0) {
        error = where + ".steps: each step must be [time in s, pitch factor above 0]";
        return std::nullopt;
      }
      // Render multiplies together the factors of all steps already reached: [0.1, 1.5] and [0.2,
      // 2] give 3 times the pitch from 0.2 s on.
      s.steps.emplace_back(p[0].get<double>(), p[1].get<double>());
    }
  }
  if (j.contains("drum")) {
    if (!j["drum"].is_boolean()) {
      error = where + ".drum: must be true or false";
      return std::nullopt;
    }
    s.drum = j["drum"].get<bool>();
  }
  if (j.contains("seed")) {
    if (!j["seed"].is_number_unsigned()) {
      error = where + ".seed: must be a whole number of at least 0";
      return std::nullopt;
    }
    s.seed = j["seed"].get<uint32_t>();
  }
  return s;
}

std::vector<float> Tone::Render(const Voice& voice, int sampleRate, double pitch, double hold, double velocity) {
  const double sr = sampleRate;
  const double h = hold >= 0 ? hold : voice.hold;
  const double total = voice.attack + voice.decay + h + voice.release;
  // Rounding up and adding one puts the last sample at the end of the release, where the envelope
  // has run out. The default voice, 0.155 s at 44100 Hz, takes 6837 samples.
  const size_t count = size_t(std::ceil(total * sr)) + 1;
  std::vector<float> out(count, 0.0f);

  double f0 = voice.freq, f1 = voice.to > 0 ? voice.to : voice.freq;
  // f1 must be worked out before f0 is overwritten. A 440 to 220 Hz slide played at 880 ends at
  // 440.
  if (pitch > 0 && !voice.drum) {
    f1 = pitch * (f1 / f0);
    f0 = pitch;
  }
  const double slideTime = voice.slide > 0 ? voice.slide : total;
  Noise noise(voice.seed);
  // The offset keeps the detuned copy from starting in step with the first. noisePhase starts at 1
  // so that the first sample draws a value instead of playing the initial 0.
  double phase = 0, phase2 = 0.37, held = 0, noisePhase = 1;
  Biquad lp, hp;
  // 1200 cents make an octave, so 100 is one semitone.
  const double detuneRatio = std::pow(2.0, voice.detune / 1200.0);
  const double sustainEnd = voice.attack + voice.decay + h;

  for (size_t n = 0; n < count; ++n) {
    const double t = n / sr;
    // Pitch: exponential slide (even steps in musical pitch), then steps, then vibrato.
    double k = std::min(t / slideTime, 1.0);
    // Halfway through a slide from 400 to 100 Hz this gives 200 Hz, not 250. After slideTime k
    // stays at 1 and the end pitch holds.
    double f = f0 * std::pow(f1 / f0, k);
    for (const auto& [at, factor] : voice.steps)
      if (t >= at) f *= factor;
    if (voice.vibratoDepth > 0 && voice.vibratoRate > 0)
      f *= std::pow(2.0, voice.vibratoDepth * std::sin(2 * kPi * voice.vibratoRate * t) / 12.0);

    // Envelope.
    double env;
    // A zero attack or decay never enters its branch, so neither division meets a zero.
    if (t < voice.attack) env = t / voice.attack;
    else if (t < voice.attack + voice.decay) {
      double d = (t - voice.attack) / voice.decay;
      // Falls fastest at first: with sustain 0.5, half the decay time already reaches 0.625.
      env = 1.0 + (voice.sustain - 1.0) * (1 - (1 - d) * (1 - d));
    } else if (t < sustainEnd) env = voice.sustain;
    else if (voice.release > 0) {
      double r = std::min((t - sustainEnd) / voice.release, 1.0);
      env = voice.sustain * (1 - r) * (1 - r);
    } else env = 0;
    // A voice with no decay and sustain 0 would be silent; treat attack-only
    // voices as holding full level until the release.
    if (voice.decay == 0 && voice.sustain == 0 && t >= voice.attack && t < sustainEnd) env = 1;
    // The release above scales the sustain level, which is 0 here, so this voice needs its own
    // fall from full level.
    if (voice.decay == 0 && voice.sustain == 0 && t >= sustainEnd && voice.release > 0) {
      double r = std::min((t - sustainEnd) / voice.release, 1.0);
      env = (1 - r) * (1 - r);
    }

    // The phase is passed by reference, so both copies share this code while each keeps its own
    // position.
    auto osc = [&](double& p, double freq) {
      // With a step of at most half a period, the single subtraction below is enough to bring p
      // back under 1.
      const double dt = std::min(freq / sr, 0.5);
      double v = 0;
      switch (voice.wave) {
        case Wave::Sine: v = std::sin(2 * kPi * p); break;
        case Wave::Square:
          v = p < voice.duty ? 1.0 : -1.0;
          v += PolyBlep(p, dt);
          // The falling edge sits at duty, so the phase is shifted to make that point 0 and the
          // correction is subtracted.
          v -= PolyBlep(std::fmod(p + 1.0 - voice.duty, 1.0), dt);
          break;
        case Wave::Saw: v = 2.0 * p - 1.0 - PolyBlep(p, dt); break;
        // A triangle has no jump, so it needs no edge correction.
        case Wave::Triangle: v = 4.0 * std::fabs(p - 0.5) - 1.0; break;
        case Wave::Noise: v = 0; break;
      }
      p += dt;
      if (p >= 1.0) p -= 1.0;
      return v;
    };
    double v;
    if (voice.wave == Wave::Noise) {
      // Sample-and-hold noise: the frequency sets how often a new random
      // value is drawn, which gives noise a pitch (low = rumble, high = hiss).
      noisePhase += f / sr;
      // At 440 Hz and 44100 samples per second a value is held for about 100 samples.
      if (noisePhase >= 1.0) {
        noisePhase -= std::floor(noisePhase);
        held = noise.Next();
      }
      v = held;
    } else {
      v = osc(phase, f);
      // Halving the sum keeps two copies within the range of one.
      if (voice.detune > 0) v = 0.5 * (v + osc(phase2, f * detuneRatio));
    }

    if (voice.lowpass > 0) {
      // Updating every 16 samples saves most of the trigonometry, and sample 0 is included, so the
      // filter is set before it first runs. The sweep lasts the whole voice: 8000 to 500 Hz passes
      // 2000 at the middle.
      if (n % 16 == 0) {
        double c = voice.lowpassTo > 0 ? voice.lowpass * std::pow(voice.lowpassTo / voice.lowpass, t / total)
                                      : voice.lowpass;
        lp.Set(false, c, voice.resonance, sr);
      }
      v = lp.Run(v);
    }
    if (voice.highpass > 0) {
      // This cutoff never moves, so one setup is enough; resonance shapes the low-pass only.
      if (n == 0) hp.Set(true, voice.highpass, 0.707, sr);
      v = hp.Run(v);
    }
    // The envelope comes after the filters, so their ringing fades out with the note.
    out[n] = float(v * env * voice.gain * velocity);
  }
  return out;
}

}  // namespace synth
