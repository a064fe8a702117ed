#pragma once
// The hero's magnet: a trigger on a child of the hero whose scale is the
// radius modifier times its base size. Every pick-up but a chest that comes
// into it is marked to fly to the magnet at Speed units per second.

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class MagnetCollider : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;
  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;

  float Speed() const { return _magneteSpeed; }
  // Both set the radius modifier and rescale.
  void SetNewScale(float modifier) { SetRadiusModifier(modifier); }
  void SetRadiusModifier(float modifier);
  void SetBaseRadius(const engine::Vector3& baseSize);
  float RadiusModifier() const { return _scaleMode; }
  const engine::Vector3& BaseSize() const { return _baseSize; }

 private:
  void Rescale();

  float _magneteSpeed = 5;         // units per second
  engine::Vector3 _baseSize{1, 1, 1};  // replaced on creation by the local scale
  float _scaleMode = 1;            // the radius modifier
};
