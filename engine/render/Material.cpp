/*
 * Numbers property names in one table shared by all materials, and lets a material find its floats
 * and colours by those numbers. A loaded property arrives with its name and an id of -1; the first
 * lookup that walks past it fills the id in. Getters, setters and the Has calls go through
 * FindFloat or FindColor, so loaded entries get their ids there.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace engine {

namespace {

// An id is an index into names, and ids maps the name back to it. Entries are not removed, which
// keeps ids stable.
struct PropertyNames {
  std::unordered_map<std::string, int> ids;
  std::vector<std::string> names;
};

// Built on the first call, so PropertyToID also works from another file's static initialiser.
PropertyNames& Names() {
  static PropertyNames names;
  return names;
}

}  // namespace

int Material::PropertyToID(std::string_view name) {
  PropertyNames& n = Names();
  auto it = n.ids.find(std::string(name));
  if (it != n.ids.end()) return it->second;
  // Read before the append: the first name gets 0, the second 1.
  const int id = static_cast<int>(n.names.size());
  n.names.emplace_back(name);
  n.ids.emplace(std::string(name), id);
  return id;
}

const std::string& Material::PropertyName(int id) {
  static const std::string none;
  const PropertyNames& n = Names();
  return (id >= 0 && id < static_cast<int>(n.names.size())) ? n.names[id] : none;
}

namespace {
float g_flashStrength = 1.0f;
}

float Material::FlashStrength() { return g_flashStrength; }
void Material::SetFlashStrength(float strength) { g_flashStrength = std::clamp(strength, 0.0f, 1.0f); }

// The number depends on which names were asked for first, so content stores names, not ids. The
// static spares later calls the hash lookup.
int Material::DamageId() {
  static const int id = PropertyToID("_Damage");
  return id;
}
int Material::DamageColorId() {
  static const int id = PropertyToID("_DamageColor");
  return id;
}
int Material::FrozenId() {
  static const int id = PropertyToID("_Frozen");
  return id;
}
int Material::FrozenColorId() {
  static const int id = PropertyToID("_FrozenColor");
  return id;
}

void Material::Fields(Archive& a) {
  a.Field("floats", _floats);
  a.Field("colors", _colors);
  if (a.IsLoading()) {
    for (size_t i = 0; i < _floats.size(); ++i) {
      if (_floats[i].name.empty()) a.Error(a.FieldPath("floats") + "[" + std::to_string(i) + "].name", "is empty");
    }
    for (size_t i = 0; i < _colors.size(); ++i) {
      if (_colors[i].name.empty()) a.Error(a.FieldPath("colors") + "[" + std::to_string(i) + "].name", "is empty");
    }
  }
}

// Linear search; the pointer is good only until the list next grows.
Material::FloatProperty* Material::FindFloat(int id) const {
  for (auto& p : _floats) {
    if (p.id < 0) p.id = PropertyToID(p.name);
    if (p.id == id) return &p;
  }
  return nullptr;
}

Material::ColorProperty* Material::FindColor(int id) const {
  for (auto& p : _colors) {
    if (p.id < 0) p.id = PropertyToID(p.name);
    if (p.id == id) return &p;
  }
  return nullptr;
}

void Material::SetFloat(int id, float value) {
  if (FloatProperty* p = FindFloat(id)) {
    p->value = value;
    return;
  }
  // The id is known here, so the new entry skips the lazy lookup.
  _floats.push_back({PropertyName(id), value, id});
}

float Material::GetFloat(int id) const {
  const FloatProperty* p = FindFloat(id);
  return p ? p->value : 0.0f;
}

bool Material::HasFloat(int id) const { return FindFloat(id) != nullptr; }

void Material::SetColor(int id, const Color& value) {
  if (ColorProperty* p = FindColor(id)) {
    p->value = value;
    return;
  }
  _colors.push_back({PropertyName(id), value, id});
}

Color Material::GetColor(int id) const {
  const ColorProperty* p = FindColor(id);
  return p ? p->value : Color::Clear();
}

bool Material::HasColor(int id) const { return FindColor(id) != nullptr; }

}  // namespace engine
