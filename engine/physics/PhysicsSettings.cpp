/*
 * Turns the layer texts of the settings into the matrix and crowd mask that the physics world
 * copies. Fields binds the values to their file keys, and OnValidate runs Resolve to derive the
 * rest. Code that edits the lists afterwards has to call Resolve itself.
 */
#include "engine/physics/PhysicsSettings.h"

#include <cstdlib>

#include "engine/assets/AssetDatabase.h"

namespace engine {

namespace {

// A layer by content name, or by its number written as text; -1 if neither.
int LayerFromText(const std::string& text) {
  const int named = AssetDatabase::LayerByName(text);
  if (named >= 0) return named;
  if (text.empty()) return -1;
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, 10);
  // Text left after the number is refused: "8" gives 8, while "8x" and "32" give -1.
  if (*end != '\0' || n < 0 || n > 31) return -1;
  return static_cast<int>(n);
}

}  // namespace

void PhysicsSettings::Fields(Archive& a) {
  a.Field("velocityIterations", _velocityIterations).Range(1, 50);
  a.Field("positionIterations", _positionIterations).Range(1, 50);
  a.Field("ignoredLayerPairs", _ignoredLayerPairs);
  a.Field("crowdLayers", _crowdLayers);
}

void PhysicsSettings::OnValidate(AssetContext& context) { Resolve(&context); }

bool PhysicsSettings::Resolve(AssetContext* context) {
  // Starting again from all pairs meeting lets a pair taken off the list collide after the next
  // Resolve.
  _matrix.SetAll(true);
  bool ok = true;
  for (size_t i = 0; i < _ignoredLayerPairs.size(); ++i) {
    const LayerPair& pair = _ignoredLayerPairs[i];
    const int a = LayerFromText(pair.a);
    const int b = LayerFromText(pair.b);
    const std::string field = "ignoredLayerPairs[" + std::to_string(i) + "]";
    // A bad entry is skipped and the others still apply; if both names are unknown, only a is
    // reported.
    if (a < 0 || b < 0) {
      ok = false;
      if (context) {
        context->Error(field + (a < 0 ? ".a" : ".b"),
                       "unknown layer \"" + (a < 0 ? pair.a : pair.b) + "\" (a layer name or 0..31)");
      }
      continue;
    }
    _matrix.Set(a, b, false);
  }
  _crowdMask = 0;
  for (size_t i = 0; i < _crowdLayers.size(); ++i) {
    const int layer = LayerFromText(_crowdLayers[i]);
    if (layer < 0) {
      ok = false;
      if (context) {
        context->Error("crowdLayers[" + std::to_string(i) + "]",
                       "unknown layer \"" + _crowdLayers[i] + "\" (a layer name or 0..31)");
      }
      continue;
    }
    _crowdMask |= 1u << layer;
  }
  return ok;
}

}  // namespace engine
