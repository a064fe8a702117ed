/*
 * Turns content paths into shared objects. A path is looked up in the roots, parsed as JSON and
 * sent by its "$type" either to the template reader or to a registered asset type, and the result
 * is kept in a cache keyed by path. An object enters the cache before its contents are read, so
 * files that refer to each other end in the same instance instead of endless loading. Scenes go
 * another way: a job builds them step by step into a scene the caller supplies. Problems are
 * collected in a report, and an object with bad fields is still returned.
 */
#include "engine/assets/AssetDatabase.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/ContentReader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// The newest database; each one remembers the one before it, so they nest like a stack. This
// pointer owns nothing.
AssetDatabase* g_current = nullptr;
// One table for the whole process, shared by every database.
std::vector<std::pair<std::string, int>> g_layerNames;
}  // namespace

AssetDatabase::AssetDatabase() : _previous(g_current) { g_current = this; }

// Clears first, so the cache lets go of its objects while this database is still in place, and
// only then hands the current role back.
AssetDatabase::~AssetDatabase() {
  Clear();
  if (g_current == this) g_current = _previous;
}

AssetDatabase* AssetDatabase::Current() { return g_current; }

void AssetDatabase::SetLayerNames(std::vector<std::pair<std::string, int>> names) {
  g_layerNames = std::move(names);
}

// Searches in list order, so the first entry wins when a name appears twice.
int AssetDatabase::LayerByName(const std::string& name) {
  for (auto& [n, l] : g_layerNames) {
    if (n == name) return l;
  }
  return -1;
}

// The first root holding the file wins and hides the same path in later roots. Two dots anywhere
// are refused, so even "config/a..b.json" counts as not found.
std::string AssetDatabase::FullPath(const std::string& path) const {
  // Content paths never leave the content roots.
  if (path.empty() || path[0] == '/' || path.find("..") != std::string::npos) return {};
  for (const auto& root : _roots) {
    fs::path p = fs::path(root) / path;
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  return {};
}

// A file that cannot be opened gives empty text, which the parser rejects, so it is reported as
// invalid JSON. When the top level is not an object, out has already been overwritten although the
// result is false.
bool AssetDatabase::ReadJson(const std::string& path, Json& out, LoadReport& report) const {
  const std::string full = FullPath(path);
  if (full.empty()) {
    report.Error(path, "", "", "file not found in the content folders");
    return false;
  }
  std::ifstream in(full, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    out = Json::parse(ss.str());
  } catch (const Json::exception& e) {
    // Syntax errors, and numbers beyond the range of a double (1e400).
    report.Error(path, "", "", std::string("not valid JSON: ") + e.what());
    return false;
  }
  if (!out.is_object()) {
    report.Error(path, "", "", "the file must hold one JSON object");
    return false;
  }
  return true;
}

bool AssetDatabase::HasType(const Json& file, const char* type) {
  auto it = file.find("$type");
  // The string check must come first, because get_ref throws on a value of another type.
  return it != file.end() && it->is_string() && it->get_ref<const std::string&>() == type;
}

std::shared_ptr<Object> AssetDatabase::Load(const std::string& path) {
  LoadReport report;
  auto obj = Load(path, report);
  report.Log();
  return obj;
}

std::shared_ptr<Object> AssetDatabase::ResolveAsset(const std::string& path, LoadReport& report) {
  return Load(path, report);
}

std::shared_ptr<Object> AssetDatabase::Load(const std::string& path, LoadReport& report) {
  auto it = _cache.find(path);
  // A cache hit adds nothing to the report: a file's problems show up only in the load that read
  // it. Failed reads are not cached, so a missing file is looked for and reported again each time.
  if (it != _cache.end()) return it->second;
  Json json;
  if (!ReadJson(path, json, report)) return nullptr;
  return LoadUncached(path, json, report);
}

// Validation runs after the fields are read, so it sees the loaded values. Passing this database
// to the archive lets referenced assets come from the same cache.
void AssetDatabase::LoadFields(Asset& asset, const Json& json, const std::string& file,
                               LoadReport& report) {
  Archive a = Archive::ForLoad(json, report, file, "", this, nullptr);
  a.VisitObject(&json, nullptr, asset);
  AssetContext ctx(file, report);
  asset.OnValidate(ctx);
}

std::shared_ptr<Object> AssetDatabase::LoadUncached(const std::string& path, const Json& json,
                                                    LoadReport& report) {
  auto typeIt = json.find("$type");
  if (typeIt == json.end() || !typeIt->is_string()) {
    report.Error(path, "", "$type", "missing: every content file names its type");
    return nullptr;
  }
  const std::string typeName = typeIt->get<std::string>();

  if (typeName == "Template") {
    auto tpl = std::make_shared<Template>();
    tpl->_path = path;
    tpl->_typeName = typeName;
    _cache[path] = tpl;  // before reading: templates may refer to themselves
    auto rootIt = json.find("root");
    if (rootIt == json.end() || !rootIt->is_object()) {
      report.Error(path, "", "root", "a template needs one root object");
      // The template stays cached without a root, so later loads of this path return it without
      // repeating the error.
      return tpl;
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
      if (it.key() != "$type" && it.key() != "root") report.Error(path, "", it.key(), "unknown key");
    }
    ContentReader reader(*this);
    ContentReader::Context ctx(path, report, true);
    GameObject* root = reader.ReadObject(*rootIt, nullptr, "", ctx);
    tpl->SetRoot(root);
    if (root) reader.ResolveFixups({root}, true, ctx);
    return tpl;
  }
  if (typeName == "Scene") {
    report.Error(path, "", "$type", "a scene is loaded through the scene list, not referenced");
    return nullptr;
  }

  const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
  if (!info || info->kind != TypeKind::Asset) {
    report.Error(path, "", "$type", "unknown asset type \"" + typeName + "\"");
    return nullptr;
  }
  // The kind check above is what makes this cast valid, so it must stay ahead of the creation.
  std::shared_ptr<Asset> asset(static_cast<Asset*>(info->create()));
  asset->_path = path;
  asset->_typeName = typeName;
  _cache[path] = asset;  // cycles see the (partly loaded) instance
  LoadFields(*asset, json, path, report);
  return asset;
}

// An unreadable file or a missing list leaves out as it was; an empty list clears it. A malformed
// entry is skipped, while one whose scene file is missing is reported and still added. The result
// looks at the whole report, so errors the caller had already collected also make it false.
bool AssetDatabase::LoadBuildList(const std::string& path, std::vector<SceneEntry>& out, LoadReport& report) {
  Json j;
  if (!ReadJson(path, j, report)) return false;
  if (!j.contains("scenes") || !j["scenes"].is_array()) {
    report.Error(path, "", "scenes", "expected a list of {\"name\", \"path\"}");
    return false;
  }
  out.clear();
  if (j["scenes"].empty()) {
    report.Error(path, "", "scenes", "the scene list names no scene; the game starts in its first one");
    return false;
  }
  for (size_t i = 0; i < j["scenes"].size(); ++i) {
    const Json& e = j["scenes"][i];
    const std::string where = "scenes[" + std::to_string(i) + "]";
    if (!e.is_object() || !e.contains("name") || !e.contains("path") || !e["name"].is_string() ||
        !e["path"].is_string()) {
      report.Error(path, "", where, "expected {\"name\": text, \"path\": text}");
      continue;
    }
    if (!Exists(e["path"].get<std::string>())) {
      report.Error(path, "", where + ".path", "no scene file \"" + e["path"].get<std::string>() + "\"");
    }
    out.push_back({e["name"].get<std::string>(), e["path"].get<std::string>()});
  }
  return !report.HasErrors();
}

std::unique_ptr<SceneBuildJob> AssetDatabase::Begin(const SceneEntry& entry, Scene& target) {
  return std::make_unique<SceneFileJob>(*this, entry, target);
}

LoadReport AssetDatabase::ValidateAll() {
  LoadReport report;
  if (_roots.empty()) {
    report.Error("", "", "", "no content folder is set");
    return report;
  }
  // Only the first root is walked, but references inside its files are still looked up in all
  // roots.
  const fs::path root(_roots.front());
  std::vector<std::string> files;
  for (const char* dir : {"config", "settings", "templates", "scenes"}) {
    std::error_code ec;
    if (!fs::is_directory(root / dir, ec)) continue;
    for (auto& e : fs::recursive_directory_iterator(root / dir, ec)) {
      if (e.is_regular_file() && e.path().extension() == ".json")
        files.push_back(fs::relative(e.path(), root).generic_string());
    }
  }
  // Directory order is unspecified; sorting keeps the order of the problems the same from run to
  // run.
  std::sort(files.begin(), files.end());
  std::vector<SceneEntry> buildList;
  const bool hasList = Exists("scenes/scenes.json");
  if (hasList) LoadBuildList("scenes/scenes.json", buildList, report);
  Engine* engine = Engine::Current();
  for (const auto& f : files) {
    if (f == "scenes/scenes.json") continue;
    Json j;
    if (!ReadJson(f, j, report)) continue;
    if (HasType(j, "Scene")) {
      // Built into a scene that is never activated, then thrown away.
      Scene scratch("validate", f, -1);
      SceneFileJob job(*this, {f, f}, scratch, false);
      while (job.Step() < 1.0f) {
      }
      report.Append(job.Report());
      // Must happen before scratch goes out of scope at the end of this block.
      if (engine) engine->DestroySceneObjects(scratch);
      continue;
    }
    // A file already loaded is skipped; reading it again would replace the shared instance and
    // report its problems twice. If config/a.json refers to config/b.json, b is cached by the time
    // the loop reaches it.
    if (!_cache.count(f)) LoadUncached(f, j, report);
  }
  return report;
}

// Drops only the cache's own references: an asset held elsewhere lives on, and the next load of
// its path makes a new instance.
void AssetDatabase::Clear() {
  _cache.clear();
  _loading.clear();
}

}  // namespace engine
