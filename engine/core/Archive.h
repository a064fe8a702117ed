#pragma once
// The one field list of a component or asset type, walked in several modes:
//   Load    read the fields from a JSON object (content files, saved records)
//   Save    write them to a JSON object
//   Collect / Copy  Instantiate's field-by-field copy from a template
//   Remap   point references into a copied tree at the copy
// A type lists its fields once:
//   void Fields(Archive& a) override {
//     a.Field("speed", _speed).Min(0);
//     a.Field("target", _target);          // Ref<Transform>: "Path/To/Object"
//     a.Field("config", _config);          // AssetRef<EnemyConfig>: "config/enemies/bat.json"
//   }
// Supported values: bool, integers, float, double, std::string, enums (by name
// with HF_ENUM_NAMES, or by number), Vector2/3/4, Quaternion (Euler degrees),
// Color ([r,g,b,a] or "#rrggbb[aa]"), std::vector of these, Ref<T> (an object
// or component of the same file, by hierarchy path), AssetRef<T> (a content
// file by path), and value types with their own Fields(Archive&) member.
// Loading reports unknown keys, wrong types, missing references and values out
// of their bounds with file, object path and field.

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/LoadReport.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

using Json = nlohmann::json;
class Archive;
class GameObject;

// Names of an enumeration's values for content files; see HF_ENUM_NAMES.
template <class E>
struct EnumNames {
  static constexpr bool kDefined = false;
};

#define HF_ENUM_NAMES(E, ...)                                                   \
  template <>                                                                   \
  struct engine::EnumNames<E> {                                                 \
    static constexpr bool kDefined = true;                                      \
    static const std::vector<std::pair<E, const char*>>& Get() {                \
      static const std::vector<std::pair<E, const char*>> names = {__VA_ARGS__}; \
      return names;                                                             \
    }                                                                           \
  }

// A shared configuration asset or template referenced by its content path.
template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  AssetRef(std::shared_ptr<T> asset, std::string path = {})
      : _asset(std::move(asset)), _path(std::move(path)) {}
  T* Get() const { return _asset.get(); }
  T* operator->() const { return _asset.get(); }
  T& operator*() const { return *_asset; }
  explicit operator bool() const { return static_cast<bool>(_asset); }
  const std::shared_ptr<T>& Shared() const { return _asset; }
  const std::string& Path() const { return _path; }
  bool operator==(const AssetRef& o) const { return _asset == o._asset; }

 private:
  std::shared_ptr<T> _asset;
  std::string _path;
};

// Loads assets by path for AssetRef fields; the asset database implements it.
class IAssetResolver {
 public:
  virtual ~IAssetResolver() = default;
  // Null (with the problem in the report) when the file is missing or broken.
  virtual std::shared_ptr<Object> ResolveAsset(const std::string& path, LoadReport& report) = 0;
};

// A reference of a file to an object of the same file, resolved once all
// objects of the file exist.
struct RefFixup {
  std::string path;
  std::string field;
  std::string objectPath;
  std::function<bool(GameObject*)> assign;  // false: the object lacks the component
  std::string expected;
};

enum class ArchiveMode { Load, Save, Collect, Copy, Remap };

template <class T>
class FieldRef;

namespace detail {
template <class T, class = void>
struct HasFields : std::false_type {};
template <class T>
struct HasFields<T, std::void_t<decltype(std::declval<T&>().Fields(std::declval<Archive&>()))>>
    : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<AssetRef<T>> : std::true_type {};
}  // namespace detail

class Archive {
 public:
  // --- construction for each mode ---
  static Archive ForLoad(const Json& object, LoadReport& report, std::string file,
                         std::string objectPath, IAssetResolver* resolver,
                         std::vector<RefFixup>* fixups);
  static Archive ForSave(Json& object);
  // buffer: room for the collected fields (emptied), handed back by TakeCollected.
  static Archive ForCollect(std::vector<void*> buffer = {});
  static Archive ForCopy(std::vector<void*> source, const ObjectRemap* remap);
  static Archive ForRemap(const ObjectRemap* remap);

  ArchiveMode Mode() const { return _mode; }
  bool IsLoading() const { return _mode == ArchiveMode::Load; }
  bool IsSaving() const { return _mode == ArchiveMode::Save; }

  template <class T>
  FieldRef<T> Field(const char* name, T& value);

  // Runs obj.Fields(*this) on a JSON object (Load/Save) and, when loading,
  // reports every key that no field read.
  template <class T>
  void VisitObject(const Json* object, Json* out, T& obj);

  void AddName(ContentName::Kind kind, const std::string& value, const char* field) {
    if (_report) _report->AddName({kind, value, _file, _objectPath, FieldPath(field)});
  }
  // For validation code inside Fields or an asset's check.
  void Error(const std::string& field, const std::string& message);
  void Warning(const std::string& field, const std::string& message);
  LoadReport* Report() const { return _report; }
  const std::string& File() const { return _file; }
  const std::string& ObjectPath() const { return _objectPath; }
  std::string FieldPath(const char* name) const;

  // What Collect gathered (for Copy).
  std::vector<void*> TakeCollected() { return std::move(_collected); }
  bool CopyComplete() const { return _cursor == _collected.size(); }

 private:
  template <class T>
  friend class FieldRef;

  Archive() = default;
  // Reading one value of a field; each reports what it expected with the
  // field's path and leaves the value as it was on a problem.
  template <class T>
  bool LoadValue(const Json& j, T& value, const std::string& field);
  bool WrongType(const Json& j, const std::string& field, const char* expected);
  bool LoadBool(const Json& j, bool& value, const std::string& field);
  // names: the enumeration's (value, name) pairs, or null when it has none.
  bool LoadEnum(const Json& j, int64_t& value, const std::vector<std::pair<int64_t, const char*>>* names,
                const std::string& field);
  // Whole numbers outside [min, max] and numbers beyond +-limit are refused
  // before they are converted (converting them is undefined).
  bool LoadInteger(const Json& j, int64_t& value, int64_t min, int64_t max, const std::string& field);
  bool LoadNumber(const Json& j, double& value, double limit, const std::string& field);
  bool LoadText(const Json& j, std::string& value, const std::string& field);
  bool LoadFloats(const Json& j, float* values, int count, const std::string& field);
  bool LoadEuler(const Json& j, Quaternion& value, const std::string& field);
  bool LoadColor(const Json& j, Color& value, const std::string& field);
  bool AddFixup(const Json& j, const std::string& field, const char* expected,
                std::function<bool(GameObject*)> assign);
  // An empty path or null gives true with a null asset.
  bool LoadAsset(const Json& j, std::string& path, std::shared_ptr<Object>& asset, const std::string& field);
  bool WrongAssetType(const std::string& path, const std::string& field);
  template <class T>
  Json SaveValue(const T& value);
  template <class T>
  void RemapValue(T& value);
  Object* Remapped(Object* o) const;

  ArchiveMode _mode = ArchiveMode::Load;
  const Json* _in = nullptr;
  Json* _out = nullptr;
  std::unordered_set<std::string>* _visited = nullptr;
  LoadReport* _report = nullptr;
  std::string _file;
  std::string _objectPath;
  std::string _prefix;  // "waves[2]." while inside a nested value
  IAssetResolver* _resolver = nullptr;
  std::vector<RefFixup>* _fixups = nullptr;
  std::vector<void*> _collected;
  size_t _cursor = 0;
  const ObjectRemap* _remap = nullptr;
};

// What Field returns: bounds and markers that apply while loading.
template <class T>
class FieldRef {
 public:
  FieldRef(Archive* a, const char* name, T* value, bool loaded)
      : _a(a), _name(name), _value(value), _loaded(loaded) {}
  // Values below the minimum are reported and raised to it.
  FieldRef& Min(T min) {
    if (_loaded && *_value < min) {
      Report("value " + Text(*_value) + " is below its minimum " + Text(min));
      *_value = min;
    }
    return *this;
  }
  FieldRef& Max(T max) {
    if (_loaded && *_value > max) {
      Report("value " + Text(*_value) + " is above its maximum " + Text(max));
      *_value = max;
    }
    return *this;
  }
  FieldRef& Range(T min, T max) { return Min(min).Max(max); }
  // Shown but not edited by authors (computed by a validation hook).
  FieldRef& ReadOnly() { return *this; }
  // Not shown to authors (run-time state that is still copied).
  FieldRef& Hidden() { return *this; }
  // The value names a sprite of the build's atlases, or a sound clip
  // ("audio/sfx/coin.wav"); the content check makes sure it exists.
  FieldRef& Sprite() { return Names(ContentName::Kind::Sprite); }
  FieldRef& Clip() { return Names(ContentName::Kind::Clip); }

 private:
  void Report(const std::string& message) { _a->Error(_a->FieldPath(_name), message); }
  FieldRef& Names(ContentName::Kind kind) {
    if constexpr (std::is_same_v<T, std::string>) {
      if (_loaded && !_value->empty()) _a->AddName(kind, *_value, _name);
    } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
      if (_loaded) {
        for (const auto& v : *_value) {
          if (!v.empty()) _a->AddName(kind, v, _name);
        }
      }
    }
    return *this;
  }
  static std::string Text(const T& v) {
    if constexpr (std::is_floating_point_v<T>) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
      return buf;
    } else if constexpr (std::is_arithmetic_v<T>) {
      return std::to_string(v);
    } else {
      return "?";
    }
  }
  Archive* _a;
  const char* _name;
  T* _value;
  bool _loaded;
};

}  // namespace engine

#include "engine/core/ArchiveImpl.h"
