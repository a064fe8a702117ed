#pragma once
// Something the hero's weapons hurt (the arena's enemies). Projectiles and
// damage areas find it on the collider they meet or on one of its parents,
// so they never need to know what kind of fighter it is. Damage is in hit
// points; knockback power 0 is no push; times are game time in seconds.

namespace engine {
class GameObject;
}  // namespace engine

class IDamageTaker {
 public:
  virtual ~IDamageTaker() = default;

  // The scene object that takes the hits: its instance id tells two takers
  // apart, and a pooled taker's object is inactive.
  virtual engine::GameObject* DamageTakerObject() const = 0;
  virtual bool IsDead() const = 0;
  // Loses hit points and is pushed away from where the hit came from.
  virtual void TakeDamage(float value, float knockbackPower) = 0;
  // slowModifier times the normal speed (0 = frozen) for `time` seconds.
  virtual void ApplySlowModifier(float slowModifier, float time) = 0;
};
