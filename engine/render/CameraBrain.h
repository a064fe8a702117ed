#pragma once
// Drives the main camera from the follow cameras, once per frame before
// anything is projected: steps every enabled follow camera, picks the live
// one (highest priority, then the one enabled last), and places the main
// camera at its pose. When the live camera changes the view blends from the
// old pose to the new over the main camera's blendTime (a cut when 0 or
// with blend style Cut). Without any follow camera the main camera stays
// wherever its own transform puts it.

#include "engine/core/Ref.h"
#include "engine/render/FollowCamera.h"

namespace engine {

class Camera;

class CameraBrain {
 public:
  // dt: scaled seconds of this frame.
  void Step(float dt);
  FollowCamera* Live() const { return _live.Get(); }
  bool IsBlending() const { return _blending; }

 private:
  Ref<FollowCamera> _live;
  Ref<FollowCamera> _from;             // the camera blended away from, while it exists
  FollowCamera::Pose _fromPose;        // its last pose (or the pose a blend was cut at)
  bool _blending = false;
  float _blendElapsed = 0;
  float _blendTime = 0;
  FollowCamera::Pose _lastPose;        // what the camera was given last frame
  bool _hasLast = false;
};

}  // namespace engine
