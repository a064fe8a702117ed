/*
 * Turns a JSON list of voice layers into one finished sound. Load checks the top-level keys and
 * values itself and hands each layer to Tone::Parse; the first fault fills error and returns
 * nullopt, so the caller never sees a half-read patch. Render voices the layers with Tone::Render,
 * adds them to one shared buffer through Mixdown, then applies echo, length, fade and peak level
 * in that order.
 */
#include "SfxPatch.h"

#include <cmath>
#include <fstream>

#include "Mixdown.h"

namespace synth {

std::optional<SfxPatch> SfxPatch::Load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot open";
    return std::nullopt;
  }
  // With exceptions switched off, bad syntax comes back as a discarded value, which the next test
  // catches.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = path + ": not a valid JSON object";
    return std::nullopt;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    static const char* kKeys[] = {"layers", "loop", "length", "peak", "echo", "comment", "serves"};
    bool known = false;
    for (const char* k : kKeys) known = known || it.key() == k;
    if (!known) {
      error = path + ": " + it.key() + ": unknown key";
      return std::nullopt;
    }
  }
  SfxPatch p;
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) {
      error = path + ": loop: must be true or false";
      return std::nullopt;
    }
    p.loop = j["loop"].get<bool>();
  }
  if (j.contains("length")) {
    if (!j["length"].is_number() || j["length"].get<double>() <= 0 || j["length"].get<double>() > 120) {
      error = path + ": length: must be seconds above 0 and at most 120";
      return std::nullopt;
    }
    p.length = j["length"].get<double>();
  }
  // Length 0 means "as long as the layers", which a loop cannot use: Render sizes its buffer from
  // length before mixing.
  if (p.loop && p.length <= 0) {
    error = path + ": length: a looping sound needs its loop length";
    return std::nullopt;
  }
  if (j.contains("peak")) {
    if (!j["peak"].is_number() || j["peak"].get<double>() < 0.05 || j["peak"].get<double>() > 0.95) {
      error = path + ": peak: must be from 0.05 to 0.95 (1 would clip)";
      return std::nullopt;
    }
    p.peak = j["peak"].get<double>();
  }
  if (j.contains("echo")) {
    const auto& e = j["echo"];
    if (!e.is_array() || e.size() != 3 || !e[0].is_number() || !e[1].is_number() || !e[2].is_number() ||
        e[1].get<double>() < 0 || e[1].get<double>() >= 0.95) {
      error = path + ": echo: must be [delay s, feedback 0..0.95, mix]";
      return std::nullopt;
    }
    p.echoDelay = e[0].get<double>();
    p.echoFeedback = e[1].get<double>();
    p.echoMix = e[2].get<double>();
  }
  if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty()) {
    error = path + ": layers: must be a non-empty list of voices";
    return std::nullopt;
  }
  for (size_t k = 0; k < j["layers"].size(); ++k) {
    // The final true permits "start", which only layers may have.
    auto t = Tone::Parse(j["layers"][k], path + ": layers[" + std::to_string(k) + "]", error, true);
    if (!t) return std::nullopt;
    p.layers.push_back(*t);
  }
  return p;
}

Sound SfxPatch::Render() const {
  Sound s;
  s.sampleRate = sampleRate;
  // 1.5 s at 44100 Hz gives 66150 samples. A one-shot starts with an empty buffer instead.
  if (loop) s.samples.assign(size_t(std::lround(length * sampleRate)), 0.0f);
  for (const Voice& layer : layers) {
    auto voice = Tone::Render(layer, sampleRate);
    Mixdown::Add(s.samples, voice, size_t(std::lround(layer.start * sampleRate)), loop);
  }
  if (echoDelay > 0) Mixdown::Echo(s.samples, sampleRate, echoDelay, echoFeedback, echoMix, loop);
  if (!loop) {
    // Cutting or padding comes before the fade, so that the fade is applied at the final end.
    if (length > 0) s.samples.resize(size_t(std::lround(length * sampleRate)), 0.0f);
    Mixdown::FadeOut(s.samples, sampleRate, 0.004);
  }
  Mixdown::Normalise(s.samples, peak);
  return s;
}

}  // namespace synth
