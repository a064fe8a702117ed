/*
 * Lets one Fields method per type serve reading JSON, writing JSON, gathering field addresses,
 * copying from them and redirecting references. Field acts on the current mode, while LoadValue,
 * SaveValue and RemapValue choose the conversion from the field's type at compile time and recurse
 * into lists and nested objects. The JSON nodes, the set of seen keys and the path prefix are
 * archive state that nested visits swap out and put back. Copy pairs its fields with those of an
 * earlier Collect by position alone, so both passes must meet the same fields in the same order.
 */
#pragma once
// Template bodies of Archive; included by Archive.h only.

#include <cstdio>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"

namespace engine {

template <class T>
FieldRef<T> Archive::Field(const char* name, T& value) {
  switch (_mode) {
    case ArchiveMode::Load: {
      // Recorded before the lookup and conversion, so a key whose value fails to load is not
      // reported as unknown as well.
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
      // Only the address is kept, so the source must stay alive and unmoved until the Copy pass
      // has read it.
      _collected.push_back(&value);
      break;
    case ArchiveMode::Copy:
      if (_cursor < _collected.size()) {
        // The cast is unchecked: the n-th Field call of this pass must have the same T as the n-th
        // call during Collect.
        value = *static_cast<const T*>(_collected[_cursor++]);
        // The copied value still holds the source's references; this turns those inside the copied
        // tree towards the copies.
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
  // Each nesting level has its own set, so a key known to an inner object does not excuse the same
  // key in the outer one.
  std::unordered_set<std::string> visited;
  _in = object;
  _out = out;
  _visited = &visited;
  obj.Fields(*this);
  if (_mode == ArchiveMode::Load && object && object->is_object()) {
    for (auto it = object->begin(); it != object->end(); ++it) {
      if (!it.key().empty() && it.key()[0] == '$') continue;
      // With the prefix "items[2]." and the key "sped", the error names "items[2].sped".
      if (!visited.count(it.key())) Error(_prefix + it.key(), "unknown key");
    }
  }
  _in = savedIn;
  _out = savedOut;
  _visited = savedVisited;
}

template <class T>
bool Archive::LoadValue(const Json& j, T& value, const std::string& field) {
  if constexpr (std::is_same_v<T, bool>) {
    return LoadBool(j, value, field);
  } else if constexpr (std::is_enum_v<T>) {
    int64_t number = 0;
    bool ok = false;
    if constexpr (EnumNames<T>::kDefined) {
      // Built once per enum type, with values widened to int64_t so that one LoadEnum signature
      // serves enums of every underlying type.
      static const std::vector<std::pair<int64_t, const char*>> names = [] {
        std::vector<std::pair<int64_t, const char*>> out;
        for (auto& [v, n] : EnumNames<T>::Get()) out.emplace_back(static_cast<int64_t>(v), n);
        return out;
      }();
      ok = LoadEnum(j, number, &names, field);
    } else {
      ok = LoadEnum(j, number, nullptr, field);
    }
    if (ok) value = static_cast<T>(number);
    return ok;
  } else if constexpr (std::is_integral_v<T>) {
    // Integers pass through an int64_t, which cannot hold the upper half of the unsigned 64-bit
    // range.
    static_assert(sizeof(T) < 8 || std::is_signed_v<T>, "unsigned 64-bit fields are not read");
    int64_t number = 0;
    if (!LoadInteger(j, number, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), field)) return false;
    value = static_cast<T>(number);
  } else if constexpr (std::is_floating_point_v<T>) {
    double number = 0;
    if (!LoadNumber(j, number, std::numeric_limits<T>::max(), field)) return false;
    value = static_cast<T>(number);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return LoadText(j, value, field);
  } else if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                       std::is_same_v<T, Vector4>) {
    return LoadFloats(j, &value[0], T::length(), field);
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    return LoadEuler(j, value, field);
  } else if constexpr (std::is_same_v<T, Color>) {
    return LoadColor(j, value, field);
  } else if constexpr (detail::IsVector<T>::value) {
    if (!j.is_array()) return WrongType(j, field, "a list");
    T out;
    // Sized once, before loading, because reference elements hand out the address of their slot.
    // Growing the list step by step would move the elements and leave those addresses dangling;
    // the vector move at the end keeps the buffer.
    out.resize(j.size());
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      const std::string sub = field + "[" + std::to_string(i) + "]";
      std::string savedPrefix = _prefix;
      _prefix = sub + ".";
      // A vector<bool> has no real bool to bind a reference to, so the element is loaded into a
      // local first.
      if constexpr (std::is_same_v<typename T::value_type, bool>) {
        bool element = false;
        const bool loaded = LoadValue(j[i], element, sub);
        if (loaded) out[i] = element;
        ok &= loaded;
      } else {
        ok &= LoadValue(j[i], out[i], sub);
      }
      _prefix = savedPrefix;
    }
    // The list is replaced even when an element failed: if the second of three ints fails, the
    // field still gets three entries, the second 0, and the result is false.
    value = std::move(out);
    return ok;
  } else if constexpr (detail::IsRef<T>::value) {
    using Target = std::remove_pointer_t<decltype(value.Get())>;
    if (j.is_null()) {
      value = nullptr;
      return true;
    }
    // The callback writes through this raw address, so the field must not move before the
    // reference is resolved.
    T* slot = &value;
    return AddFixup(j, field, typeid(Target).name(), [slot](GameObject* go) -> bool {
      if constexpr (std::is_same_v<Target, GameObject>) {
        *slot = go;
        return true;
      } else {
        Target* c = go->template GetComponent<Target>();
        *slot = c;
        return c != nullptr;
      }
    });
  } else if constexpr (detail::IsAssetRef<T>::value) {
    using Target = std::remove_pointer_t<decltype(value.Get())>;
    std::string path;
    std::shared_ptr<Object> obj;
    if (!LoadAsset(j, path, obj, field)) return false;
    if (!obj) {
      value = T();
      return true;
    }
    auto typed = std::dynamic_pointer_cast<Target>(obj);
    if (!typed) return WrongAssetType(path, field);
    value = T(typed, path);
  } else if constexpr (detail::HasFields<T>::value) {
    if (!j.is_object()) return WrongType(j, field, "an object");
    std::string savedPrefix = _prefix;
    _prefix = field + ".";
    // A failure in an inner field does not reach this result; a JSON object counts as loaded.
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
    // A value without a name is written as its number.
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
    // Fields is not const, but in Save mode Field only reads the members, so the cast changes
    // nothing.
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
      // A reference to something outside the map keeps its old target.
      if (Object* mapped = Remapped(static_cast<Object*>(t))) value = static_cast<Target*>(mapped);
    }
  } else if constexpr (detail::IsVector<T>::value) {
    if constexpr (!std::is_same_v<typename T::value_type, bool>) {
      for (auto& v : value) RemapValue(v);
    }
  } else if constexpr (detail::HasFields<T>::value) {
    ArchiveMode saved = _mode;
    // A nested object was collected as one address and copied whole. Remap mode visits its members
    // without advancing the copy cursor, which would put the later fields out of step.
    _mode = ArchiveMode::Remap;
    value.Fields(*this);
    _mode = saved;
  }
}

}  // namespace engine
