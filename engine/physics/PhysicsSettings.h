#pragma once
// The physics set-up of the game, read from a content file: which layer
// pairs never meet, which layers part as a crowd (their bodies pushed apart
// by the world's crowd separation rather than by rigid contacts, see
// PhysicsWorld) and how many solver iterations a step takes. Layers are
// named as content names them ("Enemy") or given by number ("8").
//
// File form: { "$type": "PhysicsSettings", "velocityIterations": 8,
//   "positionIterations": 3,
//   "ignoredLayerPairs": [ { "a": "Enemy", "b": "Collectable" } ],
//   "crowdLayers": [ "Enemy" ] }

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/physics/LayerCollisionMatrix.h"

namespace engine {

class PhysicsSettings final : public Asset {
 public:
  struct LayerPair {
    std::string a;
    std::string b;
    void Fields(Archive& archive) {
      archive.Field("a", a);
      archive.Field("b", b);
    }
  };

  void Fields(Archive& archive) override;
  void OnValidate(AssetContext& context) override;

  int VelocityIterations() const { return _velocityIterations; }
  int PositionIterations() const { return _positionIterations; }
  // Derived from the ignored pairs by OnValidate (or Resolve).
  const LayerCollisionMatrix& Matrix() const { return _matrix; }
  // The crowd layers, one bit each (also derived by Resolve).
  uint32_t CrowdLayers() const { return _crowdMask; }
  // Rebuilds the matrix; returns false if a layer name is unknown.
  bool Resolve(AssetContext* context = nullptr);

  std::vector<LayerPair>& IgnoredLayerPairs() { return _ignoredLayerPairs; }
  std::vector<std::string>& CrowdLayerNames() { return _crowdLayers; }

 private:
  int _velocityIterations = 8;
  int _positionIterations = 3;
  std::vector<LayerPair> _ignoredLayerPairs;
  std::vector<std::string> _crowdLayers;
  LayerCollisionMatrix _matrix;
  uint32_t _crowdMask = 0;
};

}  // namespace engine
