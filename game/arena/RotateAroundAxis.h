#pragma once
// Spins its object about an axis at _rotationSpeed degrees per second, the
// axis taken in world space or in the object's own axes. Stepped by the
// pick-up that owns it; off while no camera sees its object (and, where
// cameras are drawn, until one first does), like PeriodicMove.

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

enum class RotationSpace { World, Self };

HF_ENUM_NAMES(RotationSpace, {RotationSpace::World, "World"}, {RotationSpace::Self, "Self"});

class RotateAroundAxis : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;
  void Awake() override;
  void OnBecameVisible() override { SetAwake(true); }
  void OnBecameInvisible() override { SetAwake(false); }

  void ManualUpdate();
  // The owner that steps it keeps a copy of its enabled flag here (null:
  // none), so that the owner's walk need not touch a mover that rests. The
  // flag must outlive the watch: the owner clears it before it goes.
  void WatchEnabled(bool* enabled) {
    _watcher = enabled;
    if (_watcher) *_watcher = IsEnabled();
  }

 private:
  void SetAwake(bool awake) {
    SetEnabled(awake);
    if (_watcher) *_watcher = awake;
  }
  bool* _watcher = nullptr;
  float _rotationSpeed = 10;  // degrees per second
  engine::Vector3 _axis{0, 1, 0};
  RotationSpace _space = RotationSpace::World;
};
