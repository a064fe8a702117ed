#pragma once
// Bobs its object about the local position it had on creation:
// start + _maxWiggleOffset x cos(game time x _wiggleSpeed), the angle in
// radians. Stepped by the pick-up that owns it; it switches itself off while
// no camera sees its object and on again when one does. Where cameras are
// drawn (a render system runs) it starts off, until a camera first sees it.

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class PeriodicMove : public engine::Component {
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
  float _wiggleSpeed = 1;  // radians per second
  engine::Vector3 _maxWiggleOffset{0, 0.5f, 0};
  engine::Vector3 _startLocalPos{0, 0, 0};
};
