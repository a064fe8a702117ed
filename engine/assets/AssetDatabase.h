#pragma once
// Loads content files and keeps them: configuration assets, templates and
// the scene list. The object trees of templates and scenes are read by the
// content reader (ContentReader.h). Paths are relative to the content roots
// ("config/game.json"), searched in order: the authored content folder, then the generated one (the
// build's pictures, sounds and fonts). Each asset is loaded once and shared.
//
// Problems (unknown type or key, wrong type, missing reference, value out of
// its bounds, broken JSON) are collected with file, object path and field;
// loading goes on with defaults, so nothing crashes and one run lists them all.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Template.h"
#include "engine/core/Archive.h"
#include "engine/core/SceneManager.h"

namespace engine {

class AssetDatabase final : public IAssetResolver, public ISceneBuilder {
 public:
  AssetDatabase();
  ~AssetDatabase() override;
  // The database of the running game (the last one made).
  static AssetDatabase* Current();

  void SetRoots(std::vector<std::string> roots) { _roots = std::move(roots); }
  const std::vector<std::string>& Roots() const { return _roots; }
  // The file of a content path, or empty when no root has it.
  std::string FullPath(const std::string& path) const;
  bool Exists(const std::string& path) const { return !FullPath(path).empty(); }

  // Reads a JSON file; a missing file or a syntax error is reported.
  bool ReadJson(const std::string& path, Json& out, LoadReport& report) const;
  // Whether a file's JSON says "$type": type (any other value is not a type).
  static bool HasType(const Json& file, const char* type);

  // A configuration asset or template; null when missing or unreadable. The
  // problems go to the report (or, without one, to the log).
  std::shared_ptr<Object> Load(const std::string& path, LoadReport& report);
  std::shared_ptr<Object> Load(const std::string& path);
  template <class T>
  std::shared_ptr<T> Load(const std::string& path) {
    return std::dynamic_pointer_cast<T>(Load(path));
  }
  template <class T>
  std::shared_ptr<T> Load(const std::string& path, LoadReport& report) {
    auto obj = Load(path, report);
    auto typed = std::dynamic_pointer_cast<T>(obj);
    if (obj && !typed) report.Error(path, "", "$type", "is not of the expected type");
    return typed;
  }
  // Fields of an asset made in code, read from JSON (tests, generated data).
  void LoadFields(Asset& asset, const Json& json, const std::string& file, LoadReport& report);

  // Reads the scene list ("scenes/scenes.json": {"scenes": [{"name", "path"}]}).
  bool LoadBuildList(const std::string& path, std::vector<SceneEntry>& out, LoadReport& report);

  // Loads every content file below config/, settings/, templates/ and scenes/ of the
  // authored root, and the scene list; returns all problems found.
  LoadReport ValidateAll();

  // Forgets every loaded asset (templates destroy their objects).
  void Clear();

  // IAssetResolver
  std::shared_ptr<Object> ResolveAsset(const std::string& path, LoadReport& report) override;
  // ISceneBuilder
  std::unique_ptr<SceneBuildJob> Begin(const SceneEntry& entry, Scene& target) override;

  // Layer names that content may use instead of numbers (set by the game).
  static void SetLayerNames(std::vector<std::pair<std::string, int>> names);
  static int LayerByName(const std::string& name);  // -1 if unknown

 private:
  std::shared_ptr<Object> LoadUncached(const std::string& path, const Json& json, LoadReport& report);

  std::vector<std::string> _roots;
  std::unordered_map<std::string, std::shared_ptr<Object>> _cache;
  std::unordered_map<std::string, bool> _loading;  // cycle guard
  AssetDatabase* _previous = nullptr;
};

}  // namespace engine
