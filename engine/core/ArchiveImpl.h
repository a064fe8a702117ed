#pragma once
// Template bodies of Archive; included by Archive.h only.

#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"

namespace engine {

namespace detail {
std::string JsonTypeName(const Json& j);
bool ParseColor(const Json& j, Color& out);
}  // namespace detail

template <class T>
FieldRef<T> Archive::Field(const char* name, T& value) {
  switch (_mode) {
    case ArchiveMode::Load: {
      if (_visited) _visited->insert(name);
      if (!_in || !_in->is_object()) return FieldRef<T>(this, name, &value, false);
      auto it = _in->find(name);
      if (it == _in->end()) return FieldRef<T>(this, name, &value, false);
      bool ok = LoadValue(*it, value, FieldPath(name));
      return FieldRef<T>(this, name, &value, ok);
    }
    case ArchiveMode::Save:
      if (_out) (*_out)[name] = SaveValue(value);
      break;
    case ArchiveMode::Collect:
      _collected.push_back(&value);
      break;
    case ArchiveMode::Copy:
      if (_cursor < _collected.size()) {
        value = *static_cast<const T*>(_collected[_cursor++]);
        RemapValue(value);
      }
      break;
    case ArchiveMode::Remap:
      RemapValue(value);
      break;
  }
  return FieldRef<T>(this, name, &value, false);
}

template <class T>
void Archive::VisitObject(const Json* object, Json* out, T& obj) {
  const Json* savedIn = _in;
  Json* savedOut = _out;
  auto* savedVisited = _visited;
  std::unordered_set<std::string> visited;
  _in = object;
  _out = out;
  _visited = &visited;
  obj.Fields(*this);
  if (_mode == ArchiveMode::Load && object && object->is_object()) {
    for (auto it = object->begin(); it != object->end(); ++it) {
      if (!it.key().empty() && it.key()[0] == '$') continue;
      if (!visited.count(it.key())) Error(_prefix + it.key(), "unknown key");
    }
  }
  _in = savedIn;
  _out = savedOut;
  _visited = savedVisited;
}

template <class T>
bool Archive::LoadValue(const Json& j, T& value, const std::string& field) {
  auto wrong = [&](const char* expected) {
    Error(field, std::string("expected ") + expected + ", found " + detail::JsonTypeName(j));
    return false;
  };
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) return wrong("true or false");
    value = j.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    if constexpr (EnumNames<T>::kDefined) {
      if (j.is_string()) {
        for (auto& [v, n] : EnumNames<T>::Get()) {
          if (j.get<std::string>() == n) {
            value = v;
            return true;
          }
        }
        std::string names;
        for (auto& [v, n] : EnumNames<T>::Get()) names += std::string(names.empty() ? "" : ", ") + n;
        Error(field, "unknown value \"" + j.get<std::string>() + "\" (one of: " + names + ")");
        return false;
      }
    }
    if (!j.is_number_integer()) return wrong("a name or a whole number");
    value = static_cast<T>(j.get<int64_t>());
  } else if constexpr (std::is_integral_v<T>) {
    if (j.is_number_float()) {
      double d = j.get<double>();
      if (d != static_cast<double>(static_cast<int64_t>(d))) return wrong("a whole number");
      value = static_cast<T>(d);
    } else if (!j.is_number_integer()) {
      return wrong("a whole number");
    } else {
      value = static_cast<T>(j.get<int64_t>());
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) return wrong("a number");
    value = j.get<T>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) return wrong("a text");
    value = j.get<std::string>();
  } else if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                       std::is_same_v<T, Vector4>) {
    constexpr int n = T::length();
    if (!j.is_array() || static_cast<int>(j.size()) != n) {
      Error(field, "expected a list of " + std::to_string(n) + " numbers, found " + detail::JsonTypeName(j));
      return false;
    }
    for (int i = 0; i < n; ++i) {
      if (!j[i].is_number()) return wrong("numbers");
      value[i] = j[i].get<float>();
    }
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    if (!j.is_array() || j.size() != 3) return wrong("Euler angles [x, y, z] in degrees");
    value = EulerDegrees(Vector3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>()));
  } else if constexpr (std::is_same_v<T, Color>) {
    if (!detail::ParseColor(j, value)) return wrong("a colour [r, g, b, a] or \"#rrggbb[aa]\"");
  } else if constexpr (detail::IsVector<T>::value) {
    if (!j.is_array()) return wrong("a list");
    T out;
    out.resize(j.size());
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      const std::string sub = field + "[" + std::to_string(i) + "]";
      std::string savedPrefix = _prefix;
      _prefix = sub + ".";
      ok &= LoadValue(j[i], out[i], sub);
      _prefix = savedPrefix;
    }
    if constexpr (std::is_same_v<typename T::value_type, bool>) {
      value = out;
    } else {
      value = std::move(out);
    }
    return ok;
  } else if constexpr (detail::IsRef<T>::value) {
    using Target = std::remove_pointer_t<decltype(value.Get())>;
    if (j.is_null()) {
      value = nullptr;
      return true;
    }
    if (!j.is_string()) return wrong("a path of an object in this file");
    if (!_fixups) {
      Error(field, "object references are not allowed here");
      return false;
    }
    T* slot = &value;
    RefFixup fix;
    fix.path = j.get<std::string>();
    fix.field = field;
    fix.objectPath = _objectPath;
    fix.expected = typeid(Target).name();
    fix.assign = [slot](GameObject* go) -> bool {
      if constexpr (std::is_same_v<Target, GameObject>) {
        *slot = go;
        return true;
      } else {
        Target* c = go->template GetComponent<Target>();
        *slot = c;
        return c != nullptr;
      }
    };
    _fixups->push_back(std::move(fix));
  } else if constexpr (detail::IsAssetRef<T>::value) {
    using Target = std::remove_pointer_t<decltype(value.Get())>;
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
      value = T();
      return true;
    }
    if (!j.is_string()) return wrong("a content path");
    const std::string path = j.get<std::string>();
    if (!_resolver) {
      Error(field, "asset references cannot be read here");
      return false;
    }
    LoadReport sub;
    std::shared_ptr<Object> obj = _resolver->ResolveAsset(path, sub);
    if (_report) _report->Append(sub);
    if (!obj) {
      Error(field, "missing or broken asset \"" + path + "\"");
      return false;
    }
    auto typed = std::dynamic_pointer_cast<Target>(obj);
    if (!typed) {
      Error(field, "\"" + path + "\" is not of the type this field needs");
      return false;
    }
    value = T(typed, path);
  } else if constexpr (detail::HasFields<T>::value) {
    if (!j.is_object()) return wrong("an object");
    std::string savedPrefix = _prefix;
    _prefix = field + ".";
    VisitObject(&j, nullptr, value);
    _prefix = savedPrefix;
  } else {
    static_assert(sizeof(T) == 0, "this field type cannot be read from content");
  }
  return true;
}

template <class T>
Json Archive::SaveValue(const T& value) {
  if constexpr (std::is_enum_v<T>) {
    if constexpr (EnumNames<T>::kDefined) {
      for (auto& [v, n] : EnumNames<T>::Get()) {
        if (v == value) return n;
      }
    }
    return static_cast<int64_t>(value);
  } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
    return value;
  } else if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                       std::is_same_v<T, Vector4>) {
    Json a = Json::array();
    for (int i = 0; i < T::length(); ++i) a.push_back(value[i]);
    return a;
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    Vector3 e = ToEulerDegrees(value);
    return Json::array({e.x, e.y, e.z});
  } else if constexpr (std::is_same_v<T, Color>) {
    return Json::array({value.r, value.g, value.b, value.a});
  } else if constexpr (detail::IsVector<T>::value) {
    Json a = Json::array();
    for (const auto& v : value) a.push_back(SaveValue(static_cast<typename T::value_type>(v)));
    return a;
  } else if constexpr (detail::IsRef<T>::value) {
    return nullptr;  // saved records hold no scene references
  } else if constexpr (detail::IsAssetRef<T>::value) {
    return value.Path().empty() ? Json(nullptr) : Json(value.Path());
  } else if constexpr (detail::HasFields<T>::value) {
    Json o = Json::object();
    VisitObject(nullptr, &o, const_cast<T&>(value));
    return o;
  } else {
    static_assert(sizeof(T) == 0, "this field type cannot be written");
  }
}

template <class T>
void Archive::RemapValue(T& value) {
  if (!_remap) return;
  if constexpr (detail::IsRef<T>::value) {
    using Target = std::remove_pointer_t<decltype(value.Get())>;
    if (Target* t = value.Get()) {
      if (Object* mapped = Remapped(static_cast<Object*>(t))) value = static_cast<Target*>(mapped);
    }
  } else if constexpr (detail::IsVector<T>::value) {
    if constexpr (!std::is_same_v<typename T::value_type, bool>) {
      for (auto& v : value) RemapValue(v);
    }
  } else if constexpr (detail::HasFields<T>::value) {
    ArchiveMode saved = _mode;
    _mode = ArchiveMode::Remap;
    value.Fields(*this);
    _mode = saved;
  }
}

}  // namespace engine
