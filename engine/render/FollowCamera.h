#pragma once
// A virtual camera that follows a target at a fixed world offset, easing
// towards it with `damping` (seconds to close about two thirds of the gap; 0
// sticks to it). It looks the way its own transform is turned, or at the
// target with lookAtTarget. It draws nothing itself: the render system's
// camera brain puts the main camera where the live follow camera is, the
// live one being the enabled follow camera of highest priority (among equals
// the one enabled last), and blends the main camera over to a new live one
// as the main camera's blend settings say. A FollowCameraNoise on the same
// object shakes the view.

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"  // complete before Archive.h reads object references
#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/render/ComponentRegistry.h"

namespace engine {

class FollowCameraNoise;

class FollowCamera : public Component {
 public:
  struct Pose {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    float fieldOfView = 40;
  };

  ~FollowCamera() override;
  void Fields(Archive& a) override;
  void OnEnable() override;
  void OnDisable() override;

  Transform* GetFollow() const { return _follow.Get(); }
  // The next step puts the camera straight at the new target, undamped.
  void SetFollow(Transform* target);
  int GetPriority() const { return _priority; }
  void SetPriority(int priority) { _priority = priority; }
  const Vector3& GetOffset() const { return _offset; }
  void SetOffset(const Vector3& offset) { _offset = offset; }
  float GetDamping() const { return _damping; }
  void SetDamping(float seconds) { _damping = seconds < 0 ? 0 : seconds; }
  float GetFieldOfView() const { return _fieldOfView; }
  // Puts the camera at its target at once (after a teleport of the target).
  void Snap() { _hasState = false; }

  // --- used by the camera brain ---
  // Moves towards the target by dt seconds and advances the noise.
  void Step(float dt);
  // Where the view is, noise included.
  Pose CurrentPose() const;
  uint64_t ActivationStamp() const { return _stamp; }
  static const std::vector<FollowCamera*>& AllFollowCameras() { return Registry().Items(); }

 private:
  static ComponentRegistry<FollowCamera>& Registry();

  Ref<Transform> _follow;
  Vector3 _offset{0, 10, -8};
  float _damping = 0.3f;
  int _priority = 10;
  float _fieldOfView = 40;
  bool _lookAtTarget = false;

  bool _hasState = false;
  uint64_t _stamp = 0;
  int32_t _slot = -1;
};

}  // namespace engine
