/*
 * Turns JSON object entries into trees of game objects, all at once or in small steps for a scene
 * file. ReadObject builds one object, links it into the hierarchy, fills its components, and
 * either recurses into its children or hands them to the context's deferred list. References to
 * other objects collect in the context's fixups, because their targets may not exist yet, and
 * ResolveFixups must run after the tree is complete. SceneFileJob checks its file on construction,
 * then builds a few entries per Step from a stack until nothing is left.
 */
#include "engine/assets/ContentReader.h"

#include <algorithm>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

// Both key checks in ReadObject share this list, so a placement key missing here is reported as
// unknown.
const char* const kPlacementKeys[] = {"name", "active", "layer", "position", "rotation", "scale"};

bool IsPlacementKey(const std::string& key) {
  return std::find_if(std::begin(kPlacementKeys), std::end(kPlacementKeys),
                      [&](const char* k) { return key == k; }) != std::end(kPlacementKeys);
}

}  // namespace

GameObject* ContentReader::ReadObject(const Json& j, Transform* parent, const std::string& parentPath,
                                      Context& ctx) {
  const std::string& file = ctx.file;
  LoadReport& report = ctx.report;
  Engine* engine = Engine::Current();
  if (!engine) {
    report.Error(file, parentPath, "", "objects can only be read while the engine runs");
    return nullptr;
  }
  if (!j.is_object()) {
    report.Error(file, parentPath, "", "an object entry must be a JSON object");
    return nullptr;
  }
  std::string name = "GameObject";
  if (auto it = j.find("name"); it != j.end()) {
    if (it->is_string()) {
      name = it->get<std::string>();
    } else {
      report.Error(file, parentPath, "name", "expected a text");
    }
  }
  // The path names the object in reports: "LoadingBar" under "Canvas" gives "Canvas/LoadingBar". A
  // name of the wrong type is reported and reading goes on with the default.
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;

  GameObject* go = nullptr;
  if (j.contains("template")) {
    // A copy of another template, with its placement overridden.
    if (!j["template"].is_string()) {
      report.Error(file, path, "template", "expected a content path");
      return nullptr;
    }
    LoadReport sub;
    auto tpl = std::dynamic_pointer_cast<Template>(_db.Load(j["template"].get<std::string>(), sub));
    report.Append(sub);
    if (!tpl || !tpl->Root()) {
      report.Error(file, path, "template", "missing or broken template \"" + j["template"].get<std::string>() + "\"");
      return nullptr;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() != "template" && !IsPlacementKey(it.key()))
        report.Error(file, path, it.key(), "unknown key (a template copy takes only its placement)");
    }
    // The cached template is cloned, so the overrides below change only this copy. It is renamed
    // only if the entry has a name key, which keeps the "GameObject" default off unnamed copies.
    go = engine->CloneDetached(tpl->Root());
    go->_isTemplate = ctx.asTemplate;
    if (j.contains("name")) go->SetName(name);
  } else {
    go = engine->NewGameObject(name, ctx.asTemplate);
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      if (k != "components" && k != "children" && !IsPlacementKey(k)) report.Error(file, path, k, "unknown key");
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
    // The range is tested on 64 bits before narrowing: 4294967297 cut to an int could pass as
    // layer 1. Values that are neither an integer nor a string leave -1 and are reported below.
    if (l.is_number_integer() && l.get<int64_t>() >= 0 && l.get<int64_t>() <= 31) layer = l.get<int>();
    if (l.is_string()) layer = AssetDatabase::LayerByName(l.get<std::string>());
    if (layer < 0 || layer > 31) {
      report.Error(file, path, "layer", "unknown layer " + l.dump());
    } else {
      go->_layer = layer;
    }
  }
  {
    // The transform's archive gets an object with just these three keys, so it never meets the
    // entry's name, components or children.
    Json placement = Json::object();
    for (const char* k : {"position", "rotation", "scale"}) {
      if (j.contains(k)) placement[k] = j[k];
    }
    Archive a = Archive::ForLoad(placement, report, file, path, &_db, nullptr);
    a.VisitObject(&placement, nullptr, *go->GetTransform());
  }

  // Placement in the hierarchy, without lifecycle calls: the caller
  // activates the whole tree once it is complete.
  if (parent) {
    // Both ends of the link are written here and must agree. The scene comes from the parent, so
    // children need no scene in the context.
    go->GetTransform()->_parent = parent;
    parent->_children.push_back(go->GetTransform());
    go->_scene = parent->GetGameObject()->_scene;
  } else if (ctx.scene) {
    go->_scene = ctx.scene;
    ctx.scene->AddRoot(go);
  }
  // A template copy arrives with descendants of its own, and only its root has been given a scene
  // so far. This walk passes the scene and the template flag down to all of them.
  if (!go->GetTransform()->Children().empty()) {
    std::vector<Transform*> stack(go->GetTransform()->Children());
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      t->GetGameObject()->_scene = go->_scene;
      t->GetGameObject()->_isTemplate = ctx.asTemplate;
      for (Transform* c : t->Children()) stack.push_back(c);
    }
  }

  if (j.contains("components")) {
    const Json& comps = j["components"];
    if (!comps.is_array()) {
      report.Error(file, path, "components", "expected a list");
    } else {
      // A bad component is reported and skipped while the rest are still read. The index is the
      // place in the file, so the third entry is "components[2]" even if an earlier one was
      // dropped.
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
        // "enabled" was handled above, so it is taken out of a copy before the component reads its
        // own fields.
        Json fields = cj;
        fields.erase("enabled");
        // Object references in these fields go to the context's fixups, as they may name an object
        // further down the file.
        Archive a = Archive::ForLoad(fields, report, file, path + ":" + type, &_db, &ctx.fixups);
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
        if (ctx.deferred) {
          // The entry keeps a pointer into the JSON, not a copy, so the document must stay alive
          // and unchanged until the entry is read.
          ctx.deferred->push_back({&c, go->GetTransform(), path});
        } else {
          // The result is not needed: a child that fails has reported its error, and its siblings
          // are still read.
          ReadObject(c, go->GetTransform(), path, ctx);
        }
      }
    }
  }
  return go;
}

// Gives each waiting reference its target, or reports it and moves on. With relativeToRoot the
// first top is the root, so tops must not be empty when fixups are waiting.
void ContentReader::ResolveFixups(const std::vector<GameObject*>& tops, bool relativeToRoot, Context& ctx) {
  for (auto& f : ctx.fixups) {
    GameObject* target = nullptr;
    if (relativeToRoot) {
      if (f.path.empty() || f.path == ".") {
        target = tops.front();
      } else if (Transform* t = tops.front()->GetTransform()->Find(f.path)) {
        target = t->GetGameObject();
      }
    } else {
      // "Canvas/Panel/Bar" splits into the root name "Canvas" and the rest "Panel/Bar"; without a
      // slash the whole path is the root's name.
      const size_t slash = f.path.find('/');
      const std::string first = f.path.substr(0, slash);
      for (GameObject* top : tops) {
        if (top->GetName() != first) continue;
        if (slash == std::string::npos) {
          target = top;
        } else if (Transform* t = top->GetTransform()->Find(f.path.substr(slash + 1))) {
          target = t->GetGameObject();
        }
        // Root names may repeat, so the search ends only at a target: if the first "Canvas" lacks
        // the path, the next one is tried.
        if (target) break;
      }
    }
    if (!target) {
      ctx.report.Error(ctx.file, f.objectPath, f.field, "no object at \"" + f.path + "\" in this file");
      continue;
    }
    if (!f.assign(target)) {
      ctx.report.Error(ctx.file, f.objectPath, f.field,
                       "the object at \"" + f.path + "\" lacks the component this field needs");
    }
  }
  ctx.fixups.clear();
}

// The context is built from _entry and _report, so both must stay declared before _ctx. The path
// is read from _entry because the parameter has already been moved from. Unknown top-level keys
// are reported without failing the job.
SceneFileJob::SceneFileJob(AssetDatabase& db, SceneEntry entry, Scene& target, bool logProblems)
    : _db(db),
      _reader(db),
      _entry(std::move(entry)),
      _scene(target),
      _ctx(_entry.path, _report, false, &target),
      _log(logProblems) {
  _ok = _db.ReadJson(_entry.path, _json, _report);
  if (_ok) {
    if (!AssetDatabase::HasType(_json, "Scene")) {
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
    // A job that fails here is already done: its report is logged if wanted, and Step returns 1
    // without building anything.
    Finish();
  } else {
    _total = Count(_json["objects"]);
  }
}

float SceneFileJob::Step() {
  if (!_ok || _done) return 1.0f;
  const Json& objects = _json["objects"];
  // A fixed number of objects per step (not a time budget, so that a
  // seeded run repeats exactly) keeps a frame short and lets a loading bar
  // move. Objects come in depth-first order, each after its parent.
  for (int n = 0; n < kObjectsPerStep; ++n) {
    // The next root is taken only once the stack is empty, so one root's tree is complete before
    // another begins.
    if (_pending.empty()) {
      if (_next >= objects.size()) break;
      _pending.push_back({&objects[_next++], nullptr, ""});
    }
    ContentReader::PendingObject p = std::move(_pending.back());
    _pending.pop_back();
    std::vector<ContentReader::PendingObject> children;
    // The context points at a local list, so the pointer is reset right after the call, before the
    // list goes away.
    _ctx.deferred = &children;
    _ctx.scene = p.parent ? nullptr : &_scene;
    GameObject* go = _reader.ReadObject(*p.json, p.parent, p.parentPath, _ctx);
    _ctx.deferred = nullptr;
    ++_built;
    if (go && !p.parent) _tops.push_back(go);
    // Pushed in reverse so the first child is popped first: for children A and B, A and everything
    // below it is read before B.
    for (auto it = children.rbegin(); it != children.rend(); ++it) _pending.push_back(std::move(*it));
  }
  // Completion is judged by what is left, not by _built reaching _total: the children of an object
  // that failed are counted in _total but never read.
  if (_pending.empty() && _next >= objects.size()) {
    _reader.ResolveFixups(_tops, false, _ctx);
    Finish();
    return 1.0f;
  }
  // Capped so that 1 is returned only for a finished job: 9999 of 10000 objects gives 0.999, not
  // 0.9999.
  return std::min(0.999f, static_cast<float>(_built) / static_cast<float>(std::max<size_t>(_total, 1)));
}

// Counts entries at every depth, so two roots, one of them with three children, give 5.
size_t SceneFileJob::Count(const Json& list) {
  size_t n = 0;
  if (!list.is_array()) return 0;
  for (const Json& o : list) {
    ++n;
    if (o.is_object() && o.contains("children")) n += Count(o["children"]);
  }
  return n;
}

void SceneFileJob::Finish() {
  _done = true;
  if (_log) _report.Log();
}

}  // namespace engine
