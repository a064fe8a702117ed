#pragma once
// The collision layers that scenes and templates use (3 is unused), and their
// one-bit masks for physics queries.

#include <cstdint>

#include "engine/core/Archive.h"

enum class LayerEnum : int {
  Default = 0,
  TransparentFX = 1,
  IgnoreRaycast = 2,
  Water = 4,
  UI = 5,
  Character = 6,
  Obstacle = 7,
  Enemy = 8,
  Collectable = 9,
  Projectile = 10,
  Magnet = 11,
  Grid = 12,
  Ground = 13,
};

HF_ENUM_NAMES(LayerEnum, {LayerEnum::Default, "Default"}, {LayerEnum::TransparentFX, "TransparentFX"},
              {LayerEnum::IgnoreRaycast, "IgnoreRaycast"}, {LayerEnum::Water, "Water"},
              {LayerEnum::UI, "UI"}, {LayerEnum::Character, "Character"},
              {LayerEnum::Obstacle, "Obstacle"}, {LayerEnum::Enemy, "Enemy"},
              {LayerEnum::Collectable, "Collectable"}, {LayerEnum::Projectile, "Projectile"},
              {LayerEnum::Magnet, "Magnet"}, {LayerEnum::Grid, "Grid"}, {LayerEnum::Ground, "Ground"});

class LayerMaskHelper {
 public:
  // 1 shifted left by (layer number modulo 32); OR these for several layers.
  static int32_t ID(LayerEnum layer) {
    return static_cast<int32_t>(1u << (static_cast<unsigned>(static_cast<int>(layer)) % 32u));
  }
  // Lets content files name layers ("Enemy") instead of numbers.
  static void RegisterLayerNames();
};
