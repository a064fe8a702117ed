#pragma once
// A timer with an active period and a cooldown, in seconds of game time. The
// owner adds time and reads the results; nothing here clamps or wraps the
// accumulated times, and only the owner sets IsEntityActive.

#include "engine/core/Archive.h"

namespace Base {

struct EntityTime {
  float MaxTime = 0;
  float Cooldown = 0;
  float CurrentTime = 0;
  float CurrentCooldownTime = 0;
  bool IsEntityActive = false;

  EntityTime() = default;
  EntityTime(float maxTime, float cooldown) : MaxTime(maxTime), Cooldown(cooldown) {}

  // True exactly while a positive cooldown has not yet run out.
  bool IsOnCooldown() const { return Cooldown > 0 && CurrentCooldownTime < Cooldown; }
  void Clear() {
    CurrentTime = 0;
    IsEntityActive = false;
  }
  float CooldownTimeRemains() const;
  // Ready: the cooldown counts as over; otherwise a whole cooldown lies ahead.
  void ResetCooldown(bool isEntityReady) { CurrentCooldownTime = isEntityReady ? Cooldown : 0; }
  bool AddTime(float time) {
    CurrentTime += time;
    return CurrentTime > MaxTime;
  }
  bool AddCooldownTime(float cooldownTime) {
    CurrentCooldownTime += cooldownTime;
    return CurrentCooldownTime > Cooldown;
  }

  // Authors set the two lengths; the running values are not shown.
  void Fields(engine::Archive& a) {
    a.Field("MaxTime", MaxTime);
    a.Field("Cooldown", Cooldown);
  }
};

}  // namespace Base
