/*
 * Varies the start point and pace of a member's animation once, then mirrors its sprite each frame
 * from the parent's heading.
 */
#include "game/crowd/FlockUnitVisual.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"

void FlockUnitVisual::Fields(engine::Archive& a) {
  a.Field("_state", _state);
  a.Field("_paceSpread", _paceSpread).Range(0, 1);
}

void FlockUnitVisual::Start() {
  _sprite = GetComponent<engine::SpriteRenderer>();
  _animator = GetComponent<engine::Animator>();
  if (_animator && !_state.empty()) {
    _animator->Play(_state, engine::Random::Value());
    // Scales the animator's existing speed: a spread of 0.2 gives a factor between 0.8 and 1.2.
    _animator->SetSpeed(_animator->GetSpeed() * (1 + _paceSpread * (2 * engine::Random::Value() - 1)));
  }
}

void FlockUnitVisual::LateUpdate() {
  if (!_sprite) return;
  // The member (this object's parent) heads along its forward; the art faces left (-X).
  const engine::Transform* member = GetTransform()->GetParent() ? GetTransform()->GetParent() : GetTransform();
  const float x = member->Forward().x;
  // Within the dead band the last flip stays, so a member heading almost along Z does not flicker
  // between sides.
  if (std::abs(x) > 0.05f) _sprite->SetFlipX(x > 0);
}
