#pragma once
// The look of one flock member drawn with a side-on character sprite: the
// sprite (art facing left) is mirrored to face the way the member heads,
// and its animation starts at a random point and pace so that a crowd does
// not flap or step in lockstep. Sits on a child object of the member.

#include <string>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"

namespace engine {
class Animator;
class SpriteRenderer;
}  // namespace engine

class FlockUnitVisual : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;
  void Start() override;
  void LateUpdate() override;

 private:
  std::string _state = "Walk";  // the animator state the member plays
  float _paceSpread = 0.2f;     // animation speeds vary by up to this share
  engine::SpriteRenderer* _sprite = nullptr;
  engine::Animator* _animator = nullptr;
};
