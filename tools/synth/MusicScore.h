#pragma once
// A piece of music (content/sounds/music/<name>.json): instruments (voices,
// see Tone), patterns of notes written one token per step, sections that
// play patterns together, and the song as a list of sections.
//
// Note tokens: "C4", "F#3", "Bb5" start a note (A4 = 440 Hz); "-" holds the
// note before it one step longer; "." is a rest; chords join notes with '+'
// ("C4+E4+G4"). Drum patterns use "x" (hit) and "X" (accented hit). A
// looping piece is exactly the length of its song and note tails wrap round
// to its start, so it loops without a seam.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Tone.h"
#include "Wav.h"

namespace synth {

class MusicScore {
public:
  static std::optional<MusicScore> Load(const std::string& path, std::string& error);
  Sound Render() const;

  struct Note {
    int step = 0;
    int length = 1;  // steps
    double freq = 0;  // 0 for drum hits
    double velocity = 1;
  };
  struct Pattern {
    std::string instrument;
    int steps = 0;
    std::vector<Note> notes;
  };

  double tempo = 120;  // beats per minute
  int stepsPerBeat = 4;
  bool loop = true;
  double peak = 0.8;
  double echoDelay = 0, echoFeedback = 0, echoMix = 0;
  int sampleRate = 44100;
  std::map<std::string, Voice> instruments;
  std::map<std::string, Pattern> patterns;
  std::vector<std::vector<std::string>> song;  // per section, the patterns it plays
};

}  // namespace synth
