/*
 * Sets up an Archive for each mode and holds the loaders that turn one JSON value into a C++
 * value. A loader checks the JSON kind first; on a mismatch it reports the file, object path and
 * field, then returns false. References to objects are only queued as fixups, because their
 * targets may not exist yet, while assets are fetched at once through the resolver. Copy takes the
 * pointers that an earlier Collect gathered.
 */
#include "engine/core/Archive.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "engine/core/GameObject.h"

namespace engine {

namespace detail {
// Declared early because the Archive methods call them, while their bodies stand at the end and
// use IsFloat in turn.
std::string JsonTypeName(const Json& j);
bool ParseColor(const Json& j, Color& out);
// A number that a float can hold.
bool IsFloat(const Json& j) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  // Compared as a double, before any narrowing: 1e39 is a valid JSON number but beyond the largest
  // float, about 3.4e38.
  return d >= -std::numeric_limits<float>::max() && d <= std::numeric_limits<float>::max();
}
}  // namespace detail

// The archive keeps only the addresses of object and report, so both must outlive it. Resolver and
// fixups may be null: asset paths or object references in the data are then reported as errors.
Archive Archive::ForLoad(const Json& object, LoadReport& report, std::string file,
                         std::string objectPath, IAssetResolver* resolver,
                         std::vector<RefFixup>* fixups) {
  Archive a;
  a._mode = ArchiveMode::Load;
  a._in = &object;
  a._report = &report;
  a._file = std::move(file);
  a._objectPath = std::move(objectPath);
  a._resolver = resolver;
  a._fixups = fixups;
  return a;
}

Archive Archive::ForSave(Json& object) {
  Archive a;
  a._mode = ArchiveMode::Save;
  a._out = &object;
  return a;
}

Archive Archive::ForCollect(std::vector<void*> buffer) {
  Archive a;
  a._mode = ArchiveMode::Collect;
  a._collected = std::move(buffer);
  // Emptying the vector keeps its capacity, so a buffer handed in again saves allocations.
  a._collected.clear();
  return a;
}

// The remap is held by pointer and must outlive the archive. The cursor starts at 0, and
// CopyComplete is true once it has reached the end of source.
Archive Archive::ForCopy(std::vector<void*> source, const ObjectRemap* remap) {
  Archive a;
  a._mode = ArchiveMode::Copy;
  a._collected = std::move(source);
  a._remap = remap;
  return a;
}

Archive Archive::ForRemap(const ObjectRemap* remap) {
  Archive a;
  a._mode = ArchiveMode::Remap;
  a._remap = remap;
  return a;
}

void Archive::Error(const std::string& field, const std::string& message) {
  // Only ForLoad sets a report; in the other modes messages are dropped silently.
  if (_report) _report->Error(_file, _objectPath, field, message);
}

void Archive::Warning(const std::string& field, const std::string& message) {
  if (_report) _report->Warning(_file, _objectPath, field, message);
}

// With the prefix "waves[2]." the name "speed" becomes "waves[2].speed".
std::string Archive::FieldPath(const char* name) const { return _prefix + name; }

// The result is false in every case, so a loader can report and fail in one return statement.
bool Archive::WrongType(const Json& j, const std::string& field, const char* expected) {
  Error(field, std::string("expected ") + expected + ", found " + detail::JsonTypeName(j));
  return false;
}

bool Archive::LoadBool(const Json& j, bool& value, const std::string& field) {
  if (!j.is_boolean()) return WrongType(j, field, "true or false");
  value = j.get<bool>();
  return true;
}

// Accepts a listed name, or a number equal to a listed value. Without a list, any whole number in
// the 32-bit range passes. The error texts spell out the allowed choices for the author of the
// file.
bool Archive::LoadEnum(const Json& j, int64_t& value, const std::vector<std::pair<int64_t, const char*>>* names,
                       const std::string& field) {
  if (names && j.is_string()) {
    const std::string& text = j.get_ref<const std::string&>();
    for (auto& [v, n] : *names) {
      if (text == n) {
        value = v;
        return true;
      }
    }
    std::string list;
    for (auto& [v, n] : *names) list += std::string(list.empty() ? "" : ", ") + n;
    Error(field, "unknown value \"" + text + "\" (one of: " + list + ")");
    return false;
  }
  if (!j.is_number_integer()) return WrongType(j, field, "a name or a whole number");
  if (names) {
    // A number must be one of the named values.
    for (auto& [v, n] : *names) {
      // A huge unsigned number wraps when read as int64_t: 18446744073709551615 would turn into -1
      // and match a value of -1. Negative values are therefore compared only with signed numbers.
      if (!j.is_number_unsigned() || v >= 0) {
        if (j.get<int64_t>() == v) {
          value = v;
          return true;
        }
      }
    }
    std::string list;
    for (auto& [v, n] : *names) list += std::string(list.empty() ? "" : ", ") + n + " = " + std::to_string(v);
    Error(field, "unknown value " + j.dump() + " (one of: " + list + ")");
    return false;
  }
  // Enumerations without names are small.
  if ((j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) ||
      j.get<int64_t>() < INT32_MIN || j.get<int64_t>() > INT32_MAX)
    return WrongType(j, field, "a whole number from -2147483648 to 2147483647");
  value = j.get<int64_t>();
  return true;
}

bool Archive::LoadInteger(const Json& j, int64_t& value, int64_t min, int64_t max, const std::string& field) {
  const std::string range = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  if (j.is_number_unsigned()) {
    // Compared as unsigned, before the cast, because a number above the int64_t maximum would wrap
    // to a negative one and slip past the limit.
    if (j.get<uint64_t>() > static_cast<uint64_t>(max)) return WrongType(j, field, range.c_str());
    value = static_cast<int64_t>(j.get<uint64_t>());
    return true;
  }
  if (j.is_number_integer()) {
    value = j.get<int64_t>();
  } else if (j.is_number_float()) {
    const double d = j.get<double>();
    // Only values inside the 64-bit range may be converted at all.
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return WrongType(j, field, range.c_str());
    // A number written as 3.0 is taken as 3, while 3.5 is refused.
    if (d != std::trunc(d)) return WrongType(j, field, "a whole number");
    value = static_cast<int64_t>(d);
  } else {
    return WrongType(j, field, "a whole number");
  }
  if (value < min || value > max) return WrongType(j, field, range.c_str());
  return true;
}

bool Archive::LoadNumber(const Json& j, double& value, double limit, const std::string& field) {
  if (!j.is_number()) return WrongType(j, field, "a number");
  const double d = j.get<double>();
  // Written as a negated test so that NaN, which fails every comparison, is refused too.
  if (!(d >= -limit && d <= limit)) {
    char text[64];
    std::snprintf(text, sizeof text, "a number from %g to %g", -limit, limit);
    return WrongType(j, field, text);
  }
  value = d;
  return true;
}

bool Archive::LoadText(const Json& j, std::string& value, const std::string& field) {
  if (!j.is_string()) return WrongType(j, field, "a text");
  value = j.get<std::string>();
  return true;
}

bool Archive::LoadFloats(const Json& j, float* values, int count, const std::string& field) {
  if (!j.is_array() || static_cast<int>(j.size()) != count) {
    Error(field, "expected a list of " + std::to_string(count) + " numbers, found " + detail::JsonTypeName(j));
    return false;
  }
  // All elements are checked before the first is stored, so [1, "x", 3] leaves the values
  // untouched.
  for (int i = 0; i < count; ++i) {
    if (!detail::IsFloat(j[i])) return WrongType(j, field, "numbers");
  }
  for (int i = 0; i < count; ++i) values[i] = j[i].get<float>();
  return true;
}

bool Archive::LoadEuler(const Json& j, Quaternion& value, const std::string& field) {
  // The size test comes first, so the elements are indexed only when there are exactly three.
  if (!j.is_array() || j.size() != 3 || !detail::IsFloat(j[0]) || !detail::IsFloat(j[1]) || !detail::IsFloat(j[2]))
    return WrongType(j, field, "Euler angles [x, y, z] in degrees");
  value = EulerDegrees(Vector3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>()));
  return true;
}

bool Archive::LoadColor(const Json& j, Color& value, const std::string& field) {
  if (!detail::ParseColor(j, value)) return WrongType(j, field, "a colour [r, g, b, a] or \"#rrggbb[aa]\"");
  return true;
}

// True means the reference was queued, not that its target was found. The fixup carries its own
// copies of the field and object path, so a later failure can still be reported against the right
// place.
bool Archive::AddFixup(const Json& j, const std::string& field, const char* expected,
                       std::function<bool(GameObject*)> assign) {
  if (!j.is_string()) return WrongType(j, field, "a path of an object in this file");
  if (!_fixups) {
    Error(field, "object references are not allowed here");
    return false;
  }
  RefFixup fix;
  fix.path = j.get<std::string>();
  fix.field = field;
  fix.objectPath = _objectPath;
  fix.expected = expected;
  fix.assign = std::move(assign);
  _fixups->push_back(std::move(fix));
  return true;
}

bool Archive::LoadAsset(const Json& j, std::string& path, std::shared_ptr<Object>& asset,
                        const std::string& field) {
  // Cleared first, so every early return leaves a null asset. Null and "" count as a deliberate
  // "no asset" and succeed, with path left as the caller passed it.
  asset = nullptr;
  if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) return true;
  if (!j.is_string()) return WrongType(j, field, "a content path");
  path = j.get<std::string>();
  if (!_resolver) {
    Error(field, "asset references cannot be read here");
    return false;
  }
  LoadReport sub;
  asset = _resolver->ResolveAsset(path, sub);
  // Appended even when the asset loads, so that warnings from inside it are kept. A failure adds a
  // second error below, naming the field that asked for it.
  if (_report) _report->Append(sub);
  if (!asset) {
    Error(field, "missing or broken asset \"" + path + "\"");
    return false;
  }
  return true;
}

bool Archive::WrongAssetType(const std::string& path, const std::string& field) {
  Error(field, "\"" + path + "\" is not of the type this field needs");
  return false;
}

// Null means the map has no entry for the object, or that there is no map; the caller decides what
// to do with the reference then.
Object* Archive::Remapped(Object* o) const {
  if (!_remap) return nullptr;
  auto it = _remap->find(o);
  return it == _remap->end() ? nullptr : it->second;
}

namespace detail {

std::string JsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "true/false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "the whole number " + j.dump();
    case Json::value_t::number_float: return "the number " + j.dump();
    case Json::value_t::string: return "the text " + j.dump();
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "something else";
  }
}

bool ParseColor(const Json& j, Color& out) {
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // The fourth value stays 1 when the list has three numbers, so such a colour is opaque. List
    // values are not clamped to 0..1.
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!IsFloat(j[i])) return false;
      v[i] = j[i].get<float>();
    }
    out = Color(v[0], v[1], v[2], v[3]);
    return true;
  }
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    for (size_t i = 1; i < s.size(); ++i) {
      // strtol would accept a sign or a space and stop quietly at a bad digit, so each character
      // is checked beforehand.
      if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    // Reads two hex digits as 0..1: "#ff8000" gives 255/255 = 1, 128/255 = about 0.5 and 0, with
    // alpha 1 as there are no digits for it.
    auto byte = [&](size_t at) { return std::strtol(s.substr(at, 2).c_str(), nullptr, 16) / 255.0f; };
    out = Color(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f);
    return true;
  }
  return false;
}

}  // namespace detail

}  // namespace engine
