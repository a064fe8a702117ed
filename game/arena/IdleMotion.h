#pragma once
// The bobbing and spinning of a pick-up at rest: the PeriodicMove and the
// RotateAroundAxis found among its children (either may be missing), stepped
// by the pick-up every frame. Each mover keeps a copy of its enabled flag
// here, so a pick-up that no camera sees steps nothing and touches neither
// mover (thousands of crystals lie off screen).
//
// Not copyable: the movers hold the addresses of the flags.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/arena/PeriodicMove.h"
#include "game/arena/RotateAroundAxis.h"

class IdleMotion {
 public:
  IdleMotion() = default;
  IdleMotion(const IdleMotion&) = delete;
  IdleMotion& operator=(const IdleMotion&) = delete;
  ~IdleMotion() { Release(); }

  void Find(const engine::GameObject& root) {
    Release();
    _bob = root.GetComponentInChildren<PeriodicMove>(true);
    _spin = root.GetComponentInChildren<RotateAroundAxis>(true);
    if (PeriodicMove* bob = _bob.Get()) bob->WatchEnabled(&_bobbing);
    if (RotateAroundAxis* spin = _spin.Get()) spin->WatchEnabled(&_spinning);
  }

  void Step() {
    if (_bobbing) {
      if (PeriodicMove* bob = _bob.Get()) bob->ManualUpdate();
    }
    if (_spinning) {
      if (RotateAroundAxis* spin = _spin.Get()) spin->ManualUpdate();
    }
  }

 private:
  void Release() {
    if (PeriodicMove* bob = _bob.Get()) bob->WatchEnabled(nullptr);
    if (RotateAroundAxis* spin = _spin.Get()) spin->WatchEnabled(nullptr);
    _bobbing = _spinning = false;
  }

  engine::Ref<PeriodicMove> _bob;
  engine::Ref<RotateAroundAxis> _spin;
  bool _bobbing = false;
  bool _spinning = false;
};
