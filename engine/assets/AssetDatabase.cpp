#include "engine/assets/AssetDatabase.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
AssetDatabase* g_current = nullptr;
std::vector<std::pair<std::string, int>> g_layerNames;
}  // namespace

AssetDatabase::AssetDatabase() : _previous(g_current) { g_current = this; }

AssetDatabase::~AssetDatabase() {
  Clear();
  if (g_current == this) g_current = _previous;
}

AssetDatabase* AssetDatabase::Current() { return g_current; }

void AssetDatabase::SetLayerNames(std::vector<std::pair<std::string, int>> names) {
  g_layerNames = std::move(names);
}

int AssetDatabase::LayerByName(const std::string& name) {
  for (auto& [n, l] : g_layerNames) {
    if (n == name) return l;
  }
  return -1;
}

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
  } catch (const Json::parse_error& e) {
    report.Error(path, "", "", std::string("not valid JSON: ") + e.what());
    return false;
  }
  if (!out.is_object()) {
    report.Error(path, "", "", "the file must hold one JSON object");
    return false;
  }
  return true;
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
  if (it != _cache.end()) return it->second;
  Json json;
  if (!ReadJson(path, json, report)) return nullptr;
  return LoadUncached(path, json, report);
}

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
      return tpl;
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
      if (it.key() != "$type" && it.key() != "root") report.Error(path, "", it.key(), "unknown key");
    }
    std::vector<RefFixup> fixups;
    GameObject* root = ReadObject(*rootIt, nullptr, nullptr, true, path, "", report, fixups);
    tpl->SetRoot(root);
    if (root) ResolveFixups(fixups, {root}, true, path, report);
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
  std::shared_ptr<Asset> asset(static_cast<Asset*>(info->create()));
  asset->_path = path;
  asset->_typeName = typeName;
  _cache[path] = asset;  // cycles see the (partly loaded) instance
  LoadFields(*asset, json, path, report);
  return asset;
}

GameObject* AssetDatabase::ReadObject(const Json& j, Transform* parent, Scene* scene, bool asTemplate,
                                      const std::string& file, const std::string& parentPath,
                                      LoadReport& report, std::vector<RefFixup>& fixups,
                                      std::vector<PendingObject>* deferred) {
  Engine* engine = Engine::Current();
  if (!engine) {
    report.Error(file, parentPath, "", "objects can only be read while the engine runs");
    return nullptr;
  }
  if (!j.is_object()) {
    report.Error(file, parentPath, "", "an object entry must be a JSON object");
    return nullptr;
  }
  std::string name = j.value("name", std::string("GameObject"));
  if (j.contains("name") && !j["name"].is_string()) {
    report.Error(file, parentPath, "name", "expected a text");
    name = "GameObject";
  }
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;

  GameObject* go = nullptr;
  static const char* kPlacementKeys[] = {"name", "active", "layer", "position", "rotation", "scale"};
  if (j.contains("template")) {
    // A copy of another template, with its placement overridden.
    if (!j["template"].is_string()) {
      report.Error(file, path, "template", "expected a content path");
      return nullptr;
    }
    LoadReport sub;
    auto tpl = std::dynamic_pointer_cast<Template>(Load(j["template"].get<std::string>(), sub));
    report.Append(sub);
    if (!tpl || !tpl->Root()) {
      report.Error(file, path, "template", "missing or broken template \"" + j["template"].get<std::string>() + "\"");
      return nullptr;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      const bool known = it.key() == "template" ||
                         std::find_if(std::begin(kPlacementKeys), std::end(kPlacementKeys),
                                      [&](const char* k) { return it.key() == k; }) != std::end(kPlacementKeys);
      if (!known) report.Error(file, path, it.key(), "unknown key (a template copy takes only its placement)");
    }
    go = engine->CloneDetached(tpl->Root());
    go->_isTemplate = asTemplate;
    if (j.contains("name")) go->SetName(name);
  } else {
    go = engine->NewGameObject(name, asTemplate);
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      const bool known = k == "components" || k == "children" ||
                         std::find_if(std::begin(kPlacementKeys), std::end(kPlacementKeys),
                                      [&](const char* key) { return k == key; }) != std::end(kPlacementKeys);
      if (!known) report.Error(file, path, k, "unknown key");
    }
  }

  if (j.contains("active")) {
    if (j["active"].is_boolean()) {
      go->_activeSelf = j["active"].get<bool>();
    } else {
      report.Error(file, path, "active", "expected true or false");
    }
  }
  if (j.contains("layer")) {
    const Json& l = j["layer"];
    int layer = -1;
    if (l.is_number_integer()) layer = l.get<int>();
    if (l.is_string()) layer = LayerByName(l.get<std::string>());
    if (layer < 0 || layer > 31) {
      report.Error(file, path, "layer", "unknown layer " + l.dump());
    } else {
      go->_layer = layer;
    }
  }
  {
    Json placement = Json::object();
    for (const char* k : {"position", "rotation", "scale"}) {
      if (j.contains(k)) placement[k] = j[k];
    }
    Archive a = Archive::ForLoad(placement, report, file, path, this, nullptr);
    a.VisitObject(&placement, nullptr, *go->GetTransform());
  }

  // Placement in the hierarchy, without lifecycle calls: the caller
  // activates the whole tree once it is complete.
  if (parent) {
    go->GetTransform()->_parent = parent;
    parent->_children.push_back(go->GetTransform());
    go->_scene = parent->GetGameObject()->_scene;
  } else if (scene) {
    go->_scene = scene;
    scene->AddRoot(go);
  }
  if (!go->GetTransform()->Children().empty()) {
    std::vector<Transform*> stack(go->GetTransform()->Children());
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      t->GetGameObject()->_scene = go->_scene;
      t->GetGameObject()->_isTemplate = asTemplate;
      for (Transform* c : t->Children()) stack.push_back(c);
    }
  }

  if (j.contains("components")) {
    const Json& comps = j["components"];
    if (!comps.is_array()) {
      report.Error(file, path, "components", "expected a list");
    } else {
      for (size_t i = 0; i < comps.size(); ++i) {
        const Json& cj = comps[i];
        const std::string where = "components[" + std::to_string(i) + "]";
        if (!cj.is_object() || !cj.contains("$type") || !cj["$type"].is_string()) {
          report.Error(file, path, where, "a component needs a \"$type\"");
          continue;
        }
        const std::string type = cj["$type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::Instance().Find(type);
        if (!info || info->kind != TypeKind::Component) {
          report.Error(file, path, where, "unknown component type \"" + type + "\"");
          continue;
        }
        std::unique_ptr<Component> c = TypeRegistry::Instance().CreateComponent(*info);
        if (!c) {
          report.Error(file, path, where, "\"" + type + "\" is part of every object and cannot be added");
          continue;
        }
        if (cj.contains("enabled")) {
          if (cj["enabled"].is_boolean()) {
            c->_enabled = cj["enabled"].get<bool>();
          } else {
            report.Error(file, path + ":" + type, "enabled", "expected true or false");
          }
        }
        Json fields = cj;
        fields.erase("enabled");
        Archive a = Archive::ForLoad(fields, report, file, path + ":" + type, this, &fixups);
        a.VisitObject(&fields, nullptr, *c);
        c->_gameObject = go;
        c->SetName(go->GetName());
        go->_components.push_back(std::move(c));
      }
    }
  }
  if (j.contains("children")) {
    const Json& ch = j["children"];
    if (!ch.is_array()) {
      report.Error(file, path, "children", "expected a list");
    } else {
      for (const Json& c : ch) {
        if (deferred) {
          deferred->push_back({&c, go->GetTransform(), path});
        } else {
          ReadObject(c, go->GetTransform(), nullptr, asTemplate, file, path, report, fixups);
        }
      }
    }
  }
  return go;
}

void AssetDatabase::ResolveFixups(std::vector<RefFixup>& fixups, const std::vector<GameObject*>& tops,
                                  bool relativeToRoot, const std::string& file, LoadReport& report) {
  for (auto& f : fixups) {
    GameObject* target = nullptr;
    if (relativeToRoot) {
      if (f.path.empty() || f.path == ".") {
        target = tops.front();
      } else if (Transform* t = tops.front()->GetTransform()->Find(f.path)) {
        target = t->GetGameObject();
      }
    } else {
      const size_t slash = f.path.find('/');
      const std::string first = f.path.substr(0, slash);
      for (GameObject* top : tops) {
        if (top->GetName() != first) continue;
        if (slash == std::string::npos) {
          target = top;
        } else if (Transform* t = top->GetTransform()->Find(f.path.substr(slash + 1))) {
          target = t->GetGameObject();
        }
        if (target) break;
      }
    }
    if (!target) {
      report.Error(file, f.objectPath, f.field, "no object at \"" + f.path + "\" in this file");
      continue;
    }
    if (!f.assign(target)) {
      report.Error(file, f.objectPath, f.field, "the object at \"" + f.path + "\" lacks the component this field needs");
    }
  }
  fixups.clear();
}

bool AssetDatabase::LoadBuildList(const std::string& path, std::vector<SceneEntry>& out, LoadReport& report) {
  Json j;
  if (!ReadJson(path, j, report)) return false;
  if (!j.contains("scenes") || !j["scenes"].is_array()) {
    report.Error(path, "", "scenes", "expected a list of {\"name\", \"path\"}");
    return false;
  }
  out.clear();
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

// Builds a scene from its file a few root objects at a time.
class SceneFileJob final : public SceneBuildJob {
 public:
  SceneFileJob(AssetDatabase& db, SceneEntry entry, Scene& target, bool logProblems = true)
      : _db(db), _entry(std::move(entry)), _scene(target), _log(logProblems) {
    _ok = _db.ReadJson(_entry.path, _json, _report);
    if (_ok) {
      if (_json.value("$type", std::string()) != "Scene") {
        _report.Error(_entry.path, "", "$type", "a scene file has \"$type\": \"Scene\"");
        _ok = false;
      } else if (!_json.contains("objects") || !_json["objects"].is_array()) {
        _report.Error(_entry.path, "", "objects", "expected a list of objects");
        _ok = false;
      }
      for (auto it = _json.begin(); _ok && it != _json.end(); ++it) {
        if (it.key() != "$type" && it.key() != "objects") _report.Error(_entry.path, "", it.key(), "unknown key");
      }
    }
    if (!_ok) {
      Finish();
    } else {
      _total = Count(_json["objects"]);
    }
  }

  static constexpr int kObjectsPerStep = 4;

  float Step() override {
    if (!_ok || _done) return 1.0f;
    const Json& objects = _json["objects"];
    // A fixed number of objects per step (not a time budget, so that a
    // seeded run repeats exactly) keeps a frame short and lets a loading bar
    // move. Objects come in depth-first order, each after its parent.
    for (int n = 0; n < kObjectsPerStep; ++n) {
      if (_pending.empty()) {
        if (_next >= objects.size()) break;
        _pending.push_back({&objects[_next++], nullptr, ""});
      }
      AssetDatabase::PendingObject p = std::move(_pending.back());
      _pending.pop_back();
      std::vector<AssetDatabase::PendingObject> children;
      GameObject* go = _db.ReadObject(*p.json, p.parent, p.parent ? nullptr : &_scene, false, _entry.path,
                                      p.parentPath, _report, _fixups, &children);
      ++_built;
      if (go && !p.parent) _tops.push_back(go);
      for (auto it = children.rbegin(); it != children.rend(); ++it) _pending.push_back(std::move(*it));
    }
    if (_pending.empty() && _next >= objects.size()) {
      _db.ResolveFixups(_fixups, _tops, false, _entry.path, _report);
      Finish();
      return 1.0f;
    }
    return std::min(0.999f, static_cast<float>(_built) / static_cast<float>(std::max<size_t>(_total, 1)));
  }

  bool Failed() const override { return !_ok; }
  const LoadReport& Report() const { return _report; }

 private:
  static size_t Count(const Json& list) {
    size_t n = 0;
    if (!list.is_array()) return 0;
    for (const Json& o : list) {
      ++n;
      if (o.is_object() && o.contains("children")) n += Count(o["children"]);
    }
    return n;
  }

  void Finish() {
    _done = true;
    if (_log) _report.Log();
  }
  AssetDatabase& _db;
  SceneEntry _entry;
  Scene& _scene;
  Json _json;
  LoadReport _report;
  std::vector<RefFixup> _fixups;
  std::vector<GameObject*> _tops;
  std::vector<AssetDatabase::PendingObject> _pending;
  size_t _next = 0;
  size_t _built = 0;
  size_t _total = 0;
  bool _ok = false;
  bool _done = false;
  bool _log = true;
};

std::unique_ptr<SceneBuildJob> AssetDatabase::Begin(const SceneEntry& entry, Scene& target) {
  return std::make_unique<SceneFileJob>(*this, entry, target);
}

LoadReport AssetDatabase::ValidateAll() {
  LoadReport report;
  if (_roots.empty()) {
    report.Error("", "", "", "no content folder is set");
    return report;
  }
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
  std::sort(files.begin(), files.end());
  std::vector<SceneEntry> buildList;
  const bool hasList = Exists("scenes/scenes.json");
  if (hasList) LoadBuildList("scenes/scenes.json", buildList, report);
  Engine* engine = Engine::Current();
  for (const auto& f : files) {
    if (f == "scenes/scenes.json") continue;
    Json j;
    if (!ReadJson(f, j, report)) continue;
    if (j.value("$type", std::string()) == "Scene") {
      // Built into a scene that is never activated, then thrown away.
      Scene scratch("validate", f, -1);
      SceneFileJob job(*this, {f, f}, scratch, false);
      while (job.Step() < 1.0f) {
      }
      report.Append(job.Report());
      if (engine) engine->DestroySceneObjects(scratch);
      continue;
    }
    if (!_cache.count(f)) LoadUncached(f, j, report);
  }
  return report;
}

void AssetDatabase::Clear() {
  _cache.clear();
  _loading.clear();
}

}  // namespace engine
