#pragma once
// The named float and colour properties a renderer draws with. Each renderer
// holds its own copy, so setting a property tints one enemy, not all of them.
// Names are looked up once as integer ids (PropertyToID) and the properties
// kept in small lists: a sprite material has a handful of them.
//
// The sprite material understands:
//   _Damage (0..1) and _DamageColor  blend the picture towards the colour
//                                    (the hit flash), by _Damage x its alpha
//                                    x the global flash strength;
//   _Frozen (0..1) and _FrozenColor  multiply the picture by the colour
//                                    (the frozen tint), by _Frozen x its alpha.
// Unset floats read 0 and unset colours read (0, 0, 0, 0), which draw no tint.
//
// Content form: "material": {"floats": [{"name": "_Damage", "value": 0}],
//                            "colors": [{"name": "_DamageColor", "value": [1, 1, 1, 1]}]}

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"  // complete before Archive.h reads object references
#include "engine/core/Archive.h"
#include "engine/core/Math.h"

namespace engine {

class Material {
 public:
  struct FloatProperty {
    std::string name;
    float value = 0;
    int id = -1;  // PropertyToID(name), filled on first use
    void Fields(Archive& a) {
      a.Field("name", name);
      a.Field("value", value);
    }
  };
  struct ColorProperty {
    std::string name;
    Color value = Color::Clear();
    int id = -1;
    void Fields(Archive& a) {
      a.Field("name", name);
      a.Field("value", value);
    }
  };

  void Fields(Archive& a);

  // The same id for the same name for as long as the program runs.
  static int PropertyToID(std::string_view name);
  static const std::string& PropertyName(int id);

  void SetFloat(int id, float value);
  void SetFloat(std::string_view name, float value) { SetFloat(PropertyToID(name), value); }
  float GetFloat(int id) const;
  float GetFloat(std::string_view name) const { return GetFloat(PropertyToID(name)); }
  bool HasFloat(int id) const;

  void SetColor(int id, const Color& value);
  void SetColor(std::string_view name, const Color& value) { SetColor(PropertyToID(name), value); }
  Color GetColor(int id) const;
  Color GetColor(std::string_view name) const { return GetColor(PropertyToID(name)); }
  bool HasColor(int id) const;

  const std::vector<FloatProperty>& Floats() const { return _floats; }
  const std::vector<ColorProperty>& Colors() const { return _colors; }

  // Ids of the sprite material's properties.
  // Every hit flash is drawn at this share of its strength (default 1; the
  // player's reduced-flashes option lowers it).
  static float FlashStrength();
  static void SetFlashStrength(float strength);
  static int DamageId();
  static int DamageColorId();
  static int FrozenId();
  static int FrozenColorId();

 private:
  FloatProperty* FindFloat(int id) const;
  ColorProperty* FindColor(int id) const;

  // Mutable: ids are filled in lazily by lookups on a const material.
  mutable std::vector<FloatProperty> _floats;
  mutable std::vector<ColorProperty> _colors;
};

}  // namespace engine
