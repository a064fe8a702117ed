/*
 * Reads a JSON score into instruments, patterns and a song, then renders it to samples. Load
 * checks the parts in the order in which they refer to each other: patterns name instruments,
 * sections name patterns, and the song names sections. Render relies on those checks when it looks
 * names up with at(). It places the notes on a grid of steps, mixes their voices through Mixdown
 * and finishes with echo, fade and level.
 */
#include "MusicScore.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

#include "Mixdown.h"

namespace synth {
namespace {

// "C4" -> 261.63 Hz; returns 0 when the token is not a note name.
double NoteFrequency(const std::string& token) {
  static const int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (token.size() < 2) return 0;
  char letter = char(std::toupper(static_cast<unsigned char>(token[0])));
  if (letter < 'A' || letter > 'G') return 0;
  int semi = kSemis[letter - 'A'];
  size_t at = 1;
  if (token[at] == '#') {
    ++semi;
    ++at;
  } else if (token[at] == 'b') {
    --semi;
    ++at;
  }
  // Refuses a name without an octave, such as "C#", which would otherwise be read as octave 0.
  if (at >= token.size()) return 0;
  int octave = 0;
  for (size_t k = at; k < token.size(); ++k) {
    if (!std::isdigit(static_cast<unsigned char>(token[k]))) return 0;
    octave = octave * 10 + (token[k] - '0');
  }
  if (octave > 9) return 0;
  // MIDI numbering, where C4 is 60 and A4 is (4 + 1) * 12 + 9 = 69, the 440 Hz reference. A flat
  // may cross the octave: Cb4 gives 59, the same as B3.
  int midi = (octave + 1) * 12 + semi;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Splits notes into one token per step. Expects a string or a list of strings, which Load checks
// first, because get would throw on another type.
std::vector<std::string> Tokens(const nlohmann::json& notes) {
  std::string text;
  if (notes.is_string()) text = notes.get<std::string>();
  else
    for (const auto& line : notes) {
      // Keeps the last token of one line apart from the first token of the next.
      text += ' ';
      text += line.get<std::string>();
    }
  // Bar lines are for the reader only.
  for (char& c : text)
    if (c == '|') c = ' ';
  std::istringstream ss(text);
  std::vector<std::string> out;
  for (std::string t; ss >> t;) out.push_back(t);
  return out;
}

}  // namespace

std::optional<MusicScore> MusicScore::Load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot open";
    return std::nullopt;
  }
  // With exceptions turned off, a syntax error yields a discarded value, tested below.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = path + ": not a valid JSON object";
    return std::nullopt;
  }
  auto fail = [&](const std::string& m) -> std::optional<MusicScore> {
    error = path + ": " + m;
    return std::nullopt;
  };
  static const char* kKeys[] = {"tempo", "stepsPerBeat", "loop", "peak", "echo", "instruments",
                                "patterns", "sections", "song", "comment", "serves"};
  // Refusing unknown keys turns a misspelt setting into an error instead of a silent default.
  // "comment" and "serves" are accepted but not read here.
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : kKeys) known = known || it.key() == k;
    if (!known) return fail(it.key() + ": unknown key");
  }
  MusicScore m;
  // An absent optional key leaves the member's default in place. Tempo is read before echo, which
  // needs it.
  if (j.contains("tempo")) {
    if (!j["tempo"].is_number() || j["tempo"].get<double>() < 30 || j["tempo"].get<double>() > 300)
      return fail("tempo: must be beats per minute from 30 to 300");
    m.tempo = j["tempo"].get<double>();
  }
  if (j.contains("stepsPerBeat")) {
    if (!j["stepsPerBeat"].is_number_integer() || j["stepsPerBeat"].get<int>() < 1 || j["stepsPerBeat"].get<int>() > 8)
      return fail("stepsPerBeat: must be a whole number from 1 to 8");
    m.stepsPerBeat = j["stepsPerBeat"].get<int>();
  }
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) return fail("loop: must be true or false");
    m.loop = j["loop"].get<bool>();
  }
  if (j.contains("peak")) {
    if (!j["peak"].is_number() || j["peak"].get<double>() < 0.05 || j["peak"].get<double>() > 0.95)
      return fail("peak: must be from 0.05 to 0.95 (1 would clip)");
    m.peak = j["peak"].get<double>();
  }
  if (j.contains("echo")) {
    const auto& e = j["echo"];
    // Feedback has to stay below 1 for the echo to die away.
    if (!e.is_array() || e.size() != 3 || !e[0].is_number() || !e[1].is_number() || !e[2].is_number() ||
        e[1].get<double>() < 0 || e[1].get<double>() >= 0.95)
      return fail("echo: must be [delay in beats, feedback 0..0.95, mix]");
    // Converts beats to seconds: 0.75 beats at tempo 120 is 0.375 s.
    m.echoDelay = e[0].get<double>() * 60.0 / m.tempo;
    m.echoFeedback = e[1].get<double>();
    m.echoMix = e[2].get<double>();
  }
  if (!j.contains("instruments") || !j["instruments"].is_object() || j["instruments"].empty())
    return fail("instruments: must name at least one instrument");
  for (auto it = j["instruments"].begin(); it != j["instruments"].end(); ++it) {
    auto t = Tone::Parse(*it, path + ": instruments." + it.key(), error, false);
    // Returns directly, since fail would overwrite the error that was handed to Tone::Parse.
    if (!t) return std::nullopt;
    m.instruments[it.key()] = *t;
  }
  if (!j.contains("patterns") || !j["patterns"].is_object()) return fail("patterns: must be an object");
  for (auto it = j["patterns"].begin(); it != j["patterns"].end(); ++it) {
    const std::string where = "patterns." + it.key();
    const auto& p = *it;
    if (!p.is_object() || !p.contains("instrument") || !p["instrument"].is_string())
      return fail(where + ".instrument: must name an instrument");
    for (auto k = p.begin(); k != p.end(); ++k)
      if (k.key() != "instrument" && k.key() != "notes" && k.key() != "transpose" && k.key() != "velocity" &&
          k.key() != "comment")
        return fail(where + "." + k.key() + ": unknown key");
    Pattern pat;
    pat.instrument = p["instrument"].get<std::string>();
    // Must come before the [] lookup below, which would add an empty instrument under an unknown
    // name.
    if (!m.instruments.count(pat.instrument)) return fail(where + ".instrument: no instrument '" + pat.instrument + "'");
    const bool drum = m.instruments[pat.instrument].drum;
    if (!p.contains("notes") || !(p["notes"].is_string() || p["notes"].is_array()))
      return fail(where + ".notes: must be a text or a list of texts");
    // Checked here because Tokens reads each line as a string without testing it.
    if (p["notes"].is_array())
      for (const auto& line : p["notes"])
        if (!line.is_string()) return fail(where + ".notes: every line must be a text");
    int transpose = 0;
    if (p.contains("transpose")) {
      if (!p["transpose"].is_number_integer()) return fail(where + ".transpose: must be whole semitones");
      transpose = p["transpose"].get<int>();
    }
    double velocity = 1;
    if (p.contains("velocity")) {
      if (!p["velocity"].is_number() || p["velocity"].get<double>() < 0 || p["velocity"].get<double>() > 2)
        return fail(where + ".velocity: must be from 0 to 2");
      velocity = p["velocity"].get<double>();
    }
    const auto tokens = Tokens(p["notes"]);
    // Holds indexes rather than pointers, because pat.notes may move its elements as it grows.
    std::vector<size_t> open;  // notes started by the previous token, lengthened by "-"
    for (size_t s = 0; s < tokens.size(); ++s) {
      const std::string& tok = tokens[s];
      if (tok == "-") {
        if (open.empty()) return fail(where + ".notes: step " + std::to_string(s + 1) + ": '-' holds no note");
        // Lengthens all notes of a held chord. "C4 - - E4" gives C4 a length of 3 from step 0 and
        // puts E4 at step 3.
        for (size_t n : open) pat.notes[n].length++;
        continue;
      }
      // A rest or a new note ends the hold, so a '-' right after '.' is an error.
      open.clear();
      if (tok == ".") continue;
      if (drum) {
        if (tok != "x" && tok != "X")
          return fail(where + ".notes: step " + std::to_string(s + 1) + ": drum steps are x, X, - or .");
        open.push_back(pat.notes.size());
        // Drum hits carry frequency 0. An "X" plays at the full pattern velocity and an "x" at 0.7
        // of it.
        pat.notes.push_back({int(s), 1, 0, velocity * (tok == "X" ? 1.0 : 0.7)});
        continue;
      }
      // "C4+E4+G4" becomes three notes that share one step and one velocity.
      std::stringstream chord(tok);
      for (std::string one; std::getline(chord, one, '+');) {
        double f = NoteFrequency(one);
        if (f <= 0) return fail(where + ".notes: step " + std::to_string(s + 1) + ": '" + one + "' is not a note");
        open.push_back(pat.notes.size());
        // Twelve semitones double the frequency, so a transpose of 12 turns 440 Hz into 880 Hz and
        // -12 into 220 Hz.
        pat.notes.push_back({int(s), 1, f * std::pow(2.0, transpose / 12.0), velocity});
      }
    }
    // Counts rests and holds too, so trailing dots lengthen a pattern.
    pat.steps = int(tokens.size());
    if (pat.steps == 0) return fail(where + ".notes: the pattern is empty");
    m.patterns[it.key()] = std::move(pat);
  }
  // Needed only while loading: the song stores the pattern lists themselves, so Render does not
  // look up section names.
  std::map<std::string, std::vector<std::string>> sections;
  if (!j.contains("sections") || !j["sections"].is_object()) return fail("sections: must be an object");
  for (auto it = j["sections"].begin(); it != j["sections"].end(); ++it) {
    if (!it->is_array() || it->empty()) return fail("sections." + it.key() + ": must list patterns");
    for (const auto& name : *it) {
      // The type test has to come first, as get would throw on a value that is not a string.
      if (!name.is_string() || !m.patterns.count(name.get<std::string>()))
        return fail("sections." + it.key() + ": no pattern " + name.dump());
      sections[it.key()].push_back(name.get<std::string>());
    }
  }
  if (!j.contains("song") || !j["song"].is_array() || j["song"].empty())
    return fail("song: must list sections in order");
  for (const auto& name : j["song"]) {
    if (!name.is_string() || !sections.count(name.get<std::string>()))
      return fail("song: no section " + name.dump());
    // A section that is named twice is copied twice and so plays twice.
    m.song.push_back(sections[name.get<std::string>()]);
  }
  return m;
}

Sound MusicScore::Render() const {
  Sound s;
  s.sampleRate = sampleRate;
  // At tempo 120 with 4 steps per beat, a step lasts 60 / 120 / 4 = 0.125 s.
  const double stepSeconds = 60.0 / tempo / stepsPerBeat;
  int totalSteps = 0;
  for (const auto& section : song) {
    int len = 0;
    // Patterns of a section sound together and the longest sets its length; a shorter one is
    // followed by silence, not repeated.
    for (const auto& p : section) len = std::max(len, patterns.at(p).steps);
    totalSteps += len;
  }
  // Steps are placed on whole samples from the song's start so that the loop
  // length is exact and no rounding drifts over a long piece.
  auto sampleOf = [&](int step) { return size_t(std::llround(step * stepSeconds * sampleRate)); };
  // A loop needs its final length before mixing, because Add wraps at the buffer's end and does
  // nothing with an empty buffer. A one-shot starts empty and grows with its voices.
  if (loop) s.samples.assign(sampleOf(totalSteps), 0.0f);
  int at = 0;
  for (const auto& section : song) {
    int len = 0;
    for (const auto& name : section) {
      const Pattern& pat = patterns.at(name);
      const Voice& inst = instruments.at(pat.instrument);
      len = std::max(len, pat.steps);
      for (const Note& n : pat.notes) {
        double noteSeconds = n.length * stepSeconds;
        // Attack and decay are taken out of the written length. Two steps of 0.125 s with an
        // attack of 0.01 and a decay of 0.04 leave a hold of 0.2 s; a note shorter than both gets
        // 0. Drums pass -1 instead of a length.
        double hold = inst.drum ? -1 : std::max(0.0, noteSeconds - inst.attack - inst.decay);
        auto voice = Tone::Render(inst, sampleRate, n.freq, hold, n.velocity);
        // The position is counted from the song's start. In a loop, a voice that rings past the
        // end continues over the beginning.
        Mixdown::Add(s.samples, voice, sampleOf(at + n.step), loop);
      }
    }
    // The next section starts where the longest pattern of this one ends, even if voices are still
    // ringing.
    at += len;
  }
  if (echoDelay > 0) Mixdown::Echo(s.samples, sampleRate, echoDelay, echoFeedback, echoMix, loop);
  // Follows the echo, which lengthens a one-shot, so the fade reaches the true end. A loop gets
  // none, since it would leave a dip at the join.
  if (!loop) Mixdown::FadeOut(s.samples, sampleRate, 0.05);
  // Comes last, so the peak is measured on the finished sound.
  Mixdown::Normalise(s.samples, peak);
  return s;
}

}  // namespace synth
