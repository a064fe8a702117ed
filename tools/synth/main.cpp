// hf_synth: the game's sound effects and music, rendered from JSON sources.
//   hf_synth sfx SOURCE.json OUT.wav
//   hf_synth music SOURCE.json OUT.wav
//   hf_synth check --sources DIR --audio DIR [--report FILE] [--list-only]
//       pairs DIR/sfx/*.json with audio/sfx/*.wav and DIR/music/*.json with
//       audio/music/*.wav, writes a listing (length, peak, loudness, loop)
//       and fails on a missing, silent, clipping or clicking sound unless
//       --list-only is given
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "../art/CommandLine.h"
#include <nlohmann/json.hpp>

#include "MusicScore.h"
#include "SfxPatch.h"
#include "SoundCheck.h"
#include "Wav.h"

namespace fs = std::filesystem;
using namespace synth;

// Looks only at the loop flag, without validating the rest of the source. A file that cannot be
// read or parsed gives a value that is not an object and so falls back to defaultLoop. The
// defaults passed in must match the loop fields of SfxPatch (false) and MusicScore (true), or the
// check would judge a sound by the wrong rule.
static bool SourceLoops(const fs::path& source, bool defaultLoop) {
  std::ifstream in(source);
  auto j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_object() && j.contains("loop") && j["loop"].is_boolean()) return j["loop"].get<bool>();
  return defaultLoop;
}

// Exit code 2 marks a bad command line; failed rendering or a failed check returns 1.
static int Usage(const std::string& why) {
  std::cerr << "hf_synth: " << why << "\n"
            << "usage: hf_synth sfx|music SOURCE.json OUT.wav\n"
            << "       hf_synth check --sources DIR --audio DIR [--report FILE] [--list-only]\n";
  return 2;
}

int main(int argc, char** argv) {
  tools::CommandLine cl(argc, argv, {"sources", "audio", "report"});
  if (!cl.Error().empty()) return Usage(cl.Error());
  if (auto unknown = cl.Unknown({"sources", "audio", "report", "list-only"}); !unknown.empty())
    return Usage("unknown option " + unknown[0]);
  const std::string command = cl.Command();
  const auto args = cl.Arguments();
  const bool isSfx = command == "sfx", isMusic = command == "music";
  if (isSfx || isMusic) {
    if (args.size() != 2) return Usage(command + " takes a source and an output file");
  } else if (command == "check") {
    if (!cl.Has("sources") || !cl.Has("audio")) return Usage("check needs --sources and --audio");
  } else {
    return Usage("say sfx, music or check");
  }
  const std::string in = args.size() > 0 ? args[0] : "", out = args.size() > 1 ? args[1] : "";
  const std::string sources = cl.Value("sources"), audio = cl.Value("audio"), report = cl.Value("report");
  const bool listOnly = cl.Has("list-only");

  std::string error;
  if (isSfx || isMusic) {
    std::optional<Sound> sound;
    if (isSfx) {
      auto p = SfxPatch::Load(in, error);
      if (p) sound = p->Render();
    } else {
      auto m = MusicScore::Load(in, error);
      if (m) sound = m->Render();
    }
    // When Load fails, sound is empty and Write is skipped, so error still holds the message from
    // Load.
    if (!sound || !Wav::Write(out, *sound, error)) {
      std::cerr << "hf_synth: " << error << "\n";
      return 1;
    }
    return 0;
  }

  struct Row {
    std::string name;
    bool loops = false;
    SoundReport r;
  };
  std::vector<Row> rows;
  int failures = 0;
  for (const char* kind : {"sfx", "music"}) {
    const fs::path dir = fs::path(sources) / kind;
    // A project without one of the two folders is accepted; that kind just adds no rows.
    if (!fs::is_directory(dir)) continue;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified, so sorting keeps the listing the same from run to run.
    std::sort(files.begin(), files.end());
    for (const auto& src : files) {
      Row row;
      // The listed name starts with "audio/" whatever folder --audio names; the real path is built
      // separately for Read.
      row.name = std::string("audio/") + kind + "/" + src.stem().string() + ".wav";
      row.loops = SourceLoops(src, std::string(kind) == "music");
      auto snd = Wav::Read((fs::path(audio) / kind / (src.stem().string() + ".wav")).string(), error);
      if (!snd) {
        // The measurements stay at their defaults, so the row shows 0 s and -200 dBFS.
        row.r.problems.push_back("missing: " + error + " (source " + src.string() + ")");
      } else {
        row.r = SoundCheck::Measure(*snd, row.loops);
      }
      // Counts sounds, not problems: one that both clips and clicks adds 1.
      if (!row.r.problems.empty()) ++failures;
      rows.push_back(std::move(row));
    }
  }
  std::string listing = "# Every sound of the game: length, peak level, loudest 50 ms, loop\n";
  char line[512];
  for (const auto& row : rows) {
    // Peak is an amplitude, hence 20 times the logarithm: 0.5 prints as -6.0 dBFS. A peak of 0 has
    // no logarithm and prints as -200.
    std::snprintf(line, sizeof line, "%-36s %7.3f s  peak %5.3f (%6.1f dBFS)  loudest %6.1f dBFS  %s\n",
                  row.name.c_str(), row.r.seconds, row.r.peak,
                  row.r.peak > 0 ? 20 * std::log10(row.r.peak) : -200.0, row.r.rmsDb,
                  row.loops ? "loops" : "one-shot");
    listing += line;
    for (const auto& p : row.r.problems) listing += "    PROBLEM: " + p + "\n";
  }
  // Written before the verdict, so a failing run still leaves its report behind.
  if (!report.empty()) {
    std::ofstream f(report, std::ios::trunc);
    f << listing;
  }
  // With --list-only the problems stay in the listing, but the run ends with 0.
  if (failures && !listOnly) {
    std::cerr << listing << "hf_synth: " << failures << " sound(s) failed the check\n";
    return 1;
  }
  std::cout << "hf_synth: " << rows.size() << " sounds checked" << (failures ? " (with problems)" : "") << "\n";
  return 0;
}
