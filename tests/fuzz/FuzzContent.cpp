// Content loading: one content file of any kind, read the way the game reads
// its own (a configuration asset, a template, a scene, the scene list) beside
// the game's content, so that references to real files are followed too.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "app/TypesSetup.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentReader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kFile = "config/Fuzzed.json";

struct World {
  World() {
    engine::Log::SetQuiet(true);
    RegisterAllTypes();
    root = fs::temp_directory_path() / ("hf-fuzz-content-" + std::to_string(::getpid()));
    fs::create_directories(root / "config");
  }
  ~World() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  engine::Engine engine;
  fs::path root;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  {
    std::ofstream out(world.root / kFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::AssetDatabase db;
  db.SetRoots({world.root.string(), HF_FUZZ_CONTENT_DIR});
  engine::LoadReport report;
  engine::Json json;
  if (!db.ReadJson(kFile, json, report)) return 0;
  const auto type = json.find("$type");
  if (type != json.end() && type->is_string() && type->get_ref<const std::string&>() == "Scene") {
    engine::Scene scratch("fuzz", kFile, -1);
    engine::SceneFileJob job(db, {"fuzz", kFile}, scratch, false);
    while (job.Step() < 1.0f) {
    }
    world.engine.DestroySceneObjects(scratch);
  } else if (json.contains("scenes")) {
    std::vector<engine::SceneEntry> list;
    db.LoadBuildList(kFile, list, report);
  } else {
    db.Load(kFile, report);
  }
  return 0;
}
