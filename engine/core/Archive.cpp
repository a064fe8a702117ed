#include "engine/core/Archive.h"

#include <cstdlib>

namespace engine {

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

Archive Archive::ForCollect() {
  Archive a;
  a._mode = ArchiveMode::Collect;
  return a;
}

Archive Archive::ForCopy(std::vector<void*> source, const std::unordered_map<const Object*, Object*>* remap) {
  Archive a;
  a._mode = ArchiveMode::Copy;
  a._collected = std::move(source);
  a._remap = remap;
  return a;
}

Archive Archive::ForRemap(const std::unordered_map<const Object*, Object*>* remap) {
  Archive a;
  a._mode = ArchiveMode::Remap;
  a._remap = remap;
  return a;
}

void Archive::Error(const std::string& field, const std::string& message) {
  if (_report) _report->Error(_file, _objectPath, field, message);
}

void Archive::Warning(const std::string& field, const std::string& message) {
  if (_report) _report->Warning(_file, _objectPath, field, message);
}

std::string Archive::FieldPath(const char* name) const { return _prefix + name; }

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
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) return false;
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
      if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    auto byte = [&](size_t at) { return std::strtol(s.substr(at, 2).c_str(), nullptr, 16) / 255.0f; };
    out = Color(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f);
    return true;
  }
  return false;
}

}  // namespace detail

}  // namespace engine
