#pragma once
// Something that hurts the hero while it touches it (the arena's enemies).
// The hero calls TryHitPlayer on every physics step of the contact; the
// attacker decides, by its own cooldown, whether that step is a hit.

class IContactAttacker {
 public:
  virtual ~IContactAttacker() = default;
  virtual void TryHitPlayer() = 0;
};
