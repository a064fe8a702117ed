/*
 * Marks pick-ups as they enter the trigger and leaves the flying to Collectable::ManualUpdate,
 * which reads the speed afresh on each update.
 */
#include "game/combat/MagnetCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/combat/Collectable.h"
#include "game/foundation/LayerEnum.h"

void MagnetCollider::Fields(engine::Archive& a) {
  a.Field("_magneteSpeed", _magneteSpeed).Min(0.0f);
  a.Field("_baseSize", _baseSize);
  a.Field("_scaleMode", _scaleMode).Min(0.0f);
}

void MagnetCollider::Awake() {
  // Overwrites any base size loaded by Fields with the object's own scale.
  _baseSize = GetTransform()->GetLocalScale();
  Rescale();
}

// Scaling from the base keeps modifiers from compounding: base 2 with 1.5 gives 3, and a later
// modifier of 2 gives 4, not 6.
void MagnetCollider::Rescale() { GetTransform()->SetLocalScale(_baseSize * _scaleMode); }

void MagnetCollider::SetRadiusModifier(float modifier) {
  _scaleMode = modifier;
  Rescale();
}

void MagnetCollider::SetBaseRadius(const engine::Vector3& baseSize) {
  _baseSize = baseSize;
  Rescale();
}

void MagnetCollider::OnTriggerEnter(engine::Collider& other) {
  if (other.GetLayer() != static_cast<int>(LayerEnum::Collectable)) return;
  Collectable* collectable = other.GetComponent<Collectable>();
  // The collider may sit on a child of the pick-up.
  if (!collectable) collectable = other.GetGameObject()->GetComponentInParent<Collectable>();
  // Chests are never pulled: the player walks to them.
  if (collectable && collectable->Type() != CollectableType::Chest) collectable->SetMagnetTarget(this);
}
