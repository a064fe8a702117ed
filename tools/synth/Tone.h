#pragma once
// One synthesised voice: an oscillator (sine, square, saw, triangle or
// noise) with a pitch slide, arpeggio steps and vibrato, an envelope
// (attack, decay to sustain, hold, release; seconds, levels 0..1) and
// low-/high-pass filters. Sound effects stack several of them as layers;
// music instruments are the same voice played at a note's pitch.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace synth {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct Voice {
  Wave wave = Wave::Square;
  double duty = 0.5;        // share of the period spent high (square)
  double freq = 440;        // Hz at the start
  double to = 0;            // Hz at the end of the slide; 0 = no slide
  double slide = 0;         // seconds the slide takes; 0 = the whole voice
  std::vector<std::pair<double, double>> steps;  // (time s, pitch factor) arpeggio jumps
  double vibratoDepth = 0;  // semitones
  double vibratoRate = 0;   // Hz
  double detune = 0;        // cents of a second, detuned copy (0 = none)
  double attack = 0.005, decay = 0.05, sustain = 0.5, hold = 0.05, release = 0.05;
  double gain = 1;
  double lowpass = 0, lowpassTo = 0;  // Hz; 0 = off
  double highpass = 0;                // Hz; 0 = off
  double resonance = 0.707;           // filter Q
  double start = 0;                   // seconds (layers only)
  bool drum = false;                  // fixed pitch: ignores the note it is played at
  uint32_t seed = 1;                  // noise seed

  double Length() const { return attack + decay + hold + release; }
};

class Tone {
public:
  // Reads a voice description; `where` prefixes error messages (file and field).
  static std::optional<Voice> Parse(const nlohmann::json& j, const std::string& where, std::string& error,
                                       bool allowStart);

  // Renders one voice. `pitch` > 0 plays it at that frequency (keeping the
  // slide's ratio) unless the voice is a drum; `hold` >= 0 replaces the
  // held time (a note's length). Returns attack+decay+hold+release seconds.
  static std::vector<float> Render(const Voice& voice, int sampleRate, double pitch = 0, double hold = -1,
                                   double velocity = 1);
};

}  // namespace synth
