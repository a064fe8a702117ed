#pragma once
// Reads the object trees of template and scene files (see Template.h for the
// object form) into game objects. One reading carries one context: the file
// being read, the report its problems go to, the references to objects of the
// same file waiting for the whole tree, and the children left for later steps.
// Templates that a tree copies come from the asset database's cache.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Archive.h"
#include "engine/core/SceneManager.h"

namespace engine {

class AssetDatabase;
class Scene;
class Transform;

class ContentReader {
 public:
  // An object entry whose reading waits for a later step.
  struct PendingObject {
    const Json* json;
    Transform* parent;
    std::string parentPath;
  };

  struct Context {
    Context(std::string file, LoadReport& report, bool asTemplate, Scene* scene = nullptr)
        : file(std::move(file)), report(report), asTemplate(asTemplate), scene(scene) {}
    std::string file;
    LoadReport& report;
    bool asTemplate = false;  // template objects (never active) or scene objects
    Scene* scene = nullptr;   // where root objects of a scene go
    std::vector<RefFixup> fixups;
    // When set, children are not read but listed here (the scene loader
    // reads them in later steps).
    std::vector<PendingObject>* deferred = nullptr;
  };

  explicit ContentReader(AssetDatabase& db) : _db(db) {}

  // Builds the objects of one object entry (and, unless deferred, its
  // children) under parent, or as a root object of the context's scene.
  GameObject* ReadObject(const Json& object, Transform* parent, const std::string& parentPath, Context& ctx);

  // Points the context's references at the objects they name: below the
  // template root when relativeToRoot, else from a root object's name.
  void ResolveFixups(const std::vector<GameObject*>& tops, bool relativeToRoot, Context& ctx);

 private:
  AssetDatabase& _db;
};

// Builds a scene from its file a few root objects at a time.
class SceneFileJob final : public SceneBuildJob {
 public:
  SceneFileJob(AssetDatabase& db, SceneEntry entry, Scene& target, bool logProblems = true);

  static constexpr int kObjectsPerStep = 4;

  float Step() override;
  bool Failed() const override { return !_ok; }
  const LoadReport& Report() const { return _report; }

 private:
  static size_t Count(const Json& list);
  void Finish();

  AssetDatabase& _db;
  ContentReader _reader;
  SceneEntry _entry;
  Scene& _scene;
  Json _json;
  LoadReport _report;
  ContentReader::Context _ctx;
  std::vector<GameObject*> _tops;
  std::vector<ContentReader::PendingObject> _pending;
  size_t _next = 0;
  size_t _built = 0;
  size_t _total = 0;
  bool _ok = false;
  bool _done = false;
  bool _log = true;
};

}  // namespace engine
