#pragma once
// The base of every pick-up lying on the arena floor (experience crystals,
// coins, health packs, magnets, chests): a pooled object with a rigid body
// that the arena creates where an enemy died, keeps in its registry and
// updates every frame. Once a magnet has marked it (MagnetTarget) it flies
// to that magnet across the ground, keeping its height, until the hero's
// body touches it; Collect then applies its value to the hero and raises
// OnCollect, and the arena returns it to the pool.

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/MagnetCollider.h"
#include "game/config/CollectableType.h"

class HeroData;

class Collectable : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;
  void Awake() override;

  // The scene object's instance id: the key of the arena's registry.
  int Id() const { return GetGameObject()->GetInstanceID(); }
  // Puts the pick-up there and forgets any magnet of a previous life.
  void Setup(const engine::Vector3& position);

  MagnetCollider* MagnetTarget() const { return _magnetTarget.Get(); }
  void SetMagnetTarget(MagnetCollider* magnet) { _magnetTarget = magnet; }

  virtual CollectableType Type() const = 0;
  // Raised by Collect with the pick-up itself.
  virtual engine::Event<Collectable*>& OnCollect() = 0;
  // Called by the hero on contact; the hero's live state takes the value.
  virtual void Collect(HeroData& data) = 0;
  // Once per frame, from the arena: the flight to the magnet.
  virtual void ManualUpdate();

  engine::Rigidbody* Body() const { return _rigidbody.Get(); }
  // Where the pick-up is: its body's position, or its transform's without one.
  engine::Vector3 Position() const;

 private:
  engine::Ref<engine::Rigidbody> _rigidbody;
  engine::Ref<MagnetCollider> _magnetTarget;
};
