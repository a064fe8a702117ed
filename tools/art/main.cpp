// hf_atlas: renders the game's SVG sprites into atlases.
//   hf_atlas build MANIFEST --out DIR     write DIR/<atlas>.png, @2x.png, .json
//   hf_atlas check MANIFEST... [--art-root DIR]
//                                         render every frame without writing;
//                                         with --art-root, also fail on SVG
//                                         files that no manifest uses
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>
#include <thread>

#include "CommandLine.h"

#include "AtlasBuilder.h"
#include "AtlasManifest.h"

namespace fs = std::filesystem;
using namespace art;

static int DefaultThreads() {
  unsigned n = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the count is unknown; the lower bound turns that into
  // one thread.
  return int(std::clamp(n, 1u, 8u));
}

static int Usage(const std::string& why) {
  std::cerr << "hf_atlas: " << why << "\n"
            << "usage: hf_atlas build MANIFEST --out DIR [--threads N]\n"
            << "       hf_atlas check MANIFEST... [--art-root DIR] [--threads N]\n";
  // Status 2 marks a wrong command line, while 1 means that the work itself failed.
  return 2;
}

int main(int argc, char** argv) {
  tools::CommandLine cl(argc, argv, {"out", "art-root", "threads"});
  if (!cl.Error().empty()) return Usage(cl.Error());
  if (auto unknown = cl.Unknown({"out", "art-root", "threads"}); !unknown.empty())
    return Usage("unknown option " + unknown[0]);
  // Out-of-range counts are adjusted rather than refused: 0 becomes 1 and 100 becomes 64.
  const int threads = std::clamp(cl.IntValue("threads", DefaultThreads()), 1, 64);
  const std::string command = cl.Command();
  const auto args = cl.Arguments();
  if (command != "build" && command != "check") return Usage("say build or check");
  if (args.empty()) return Usage("name at least one atlas manifest");
  // The output directory is needed for build alone; check accepts several manifests.
  if (command == "build" && (args.size() != 1 || !cl.Has("out"))) return Usage("build takes one manifest and --out");
  const std::string manifestPath = args[0], outDir = cl.Value("out"), artRoot = cl.Value("art-root");
  const std::vector<std::string>& manifests = args;
  AtlasBuilder builder(threads);

  if (command == "build") {
    std::string error;
    auto m = AtlasManifest::Load(manifestPath, error);
    if (!m) {
      std::cerr << "hf_atlas: " << error << "\n";
      return 1;
    }
    std::vector<RenderedFrame> frames;
    const std::string artDir = fs::path(manifestPath).parent_path().string();
    // The || stops at the first failure, so Write runs only on frames from a successful Render.
    if (!builder.Render(*m, artDir, frames, error) || !builder.Write(*m, frames, outDir, error)) {
      // The message may already end in a line break, so one is added only where it is missing.
      std::cerr << "hf_atlas: " << error << (error.empty() || error.back() != '\n' ? "\n" : "");
      return 1;
    }
    std::cout << "hf_atlas: " << m->atlas << ": " << m->frames.size() << " sprites\n";
    return 0;
  }

  // Problems are counted rather than ending the run, so one check can report those of several
  // manifests.
  int failures = 0;
  size_t total = 0;
  // Holds canonical paths, so that "a/../b.svg" and "b.svg" compare equal in the search for unused
  // files.
  std::set<fs::path> used;
  for (const auto& path : manifests) {
    std::string error;
    auto m = AtlasManifest::Load(path, error);
    if (!m) {
      std::cerr << "hf_atlas: " << error << "\n";
      ++failures;
      // A manifest that does not load adds nothing to used, so with --art-root the SVGs that only
      // it names are listed as well.
      continue;
    }
    const fs::path artDir = fs::path(path).parent_path();
    // Recorded before rendering, so an SVG that fails to render still counts as used.
    // weakly_canonical also accepts a path whose last parts do not exist.
    for (const auto& f : m->frames) used.insert(fs::weakly_canonical(artDir / f.svg));
    std::vector<RenderedFrame> frames;
    if (!builder.Render(*m, artDir.string(), frames, error)) {
      std::cerr << error;
      ++failures;
    }
    // Render must keep frames in manifest order, because index k picks the pixels here and the
    // sprite's name from m->frames below.
    for (size_t k = 0; k < frames.size(); ++k) {
      // A frame that renders fully transparent is almost always a typo in a
      // template (a colour that did not resolve, an opacity of 0).
      const auto& px = frames[k].x1.pixels;
      bool any = false;
      // Starts at byte 3, the alpha of the first RGBA pixel, and steps by whole pixels until one
      // is not transparent.
      for (size_t p = 3; p < px.size() && !any; p += 4) any = px[p] != 0;
      // A frame without pixels is skipped, as it has nothing to judge.
      if (!px.empty() && !any) {
        std::cerr << "hf_atlas: " << path << ": sprite " << m->frames[k].name << " renders fully transparent\n";
        ++failures;
      }
    }
    total += m->frames.size();
  }
  if (!artRoot.empty()) {
    std::vector<fs::path> orphans;
    for (const auto& entry : fs::recursive_directory_iterator(artRoot))
      if (entry.is_regular_file() && entry.path().extension() == ".svg" &&
          !used.count(fs::weakly_canonical(entry.path())))
        orphans.push_back(entry.path());
    // Directory iteration has no fixed order; sorting gives the same report on each run.
    std::sort(orphans.begin(), orphans.end());
    for (const auto& o : orphans) {
      std::cerr << "hf_atlas: " << o.string() << ": no atlas manifest uses this SVG\n";
      ++failures;
    }
  }
  if (failures) {
    std::cerr << "hf_atlas: check failed (" << failures << " problem(s))\n";
    return 1;
  }
  std::cout << "hf_atlas: " << total << " frames in " << manifests.size() << " atlas(es) render at 1x and 2x\n";
  return 0;
}
