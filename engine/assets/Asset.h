#pragma once
// A configuration asset: a shared data object read from a content file, one
// instance per path for as long as the app runs. A type lists its fields and
// defaults once (Fields) and may check or derive values after loading
// (OnValidate), which is where an editor's on-edit check would run.
//
// File form: { "$type": "ArenaConfig", "field": value, ... }

#include <string>

#include "engine/core/Archive.h"
#include "engine/core/Object.h"

namespace engine {

// What OnValidate reports into; every line names the asset's file.
class AssetContext {
 public:
  AssetContext(std::string file, LoadReport& report) : _file(std::move(file)), _report(report) {}
  void Error(const std::string& field, const std::string& message) {
    _report.Error(_file, "", field, message);
  }
  void Warning(const std::string& field, const std::string& message) {
    _report.Warning(_file, "", field, message);
  }
  const std::string& File() const { return _file; }

 private:
  std::string _file;
  LoadReport& _report;
};

class Asset : public Object {
 public:
  virtual void Fields(Archive& archive) {}
  virtual void OnValidate(AssetContext& context) {}

  // The content path it was loaded from ("config/game.json"); empty for an
  // asset made in code.
  const std::string& Path() const { return _path; }
  const std::string& TypeName() const { return _typeName; }

 private:
  friend class AssetDatabase;
  std::string _path;
  std::string _typeName;
};

}  // namespace engine
