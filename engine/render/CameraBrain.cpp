#include "engine/render/CameraBrain.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

FollowCamera::Pose Mix(const FollowCamera::Pose& a, const FollowCamera::Pose& b, float k) {
  FollowCamera::Pose p;
  p.position = a.position + (b.position - a.position) * k;
  p.rotation = glm::slerp(a.rotation, b.rotation, k);
  p.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * k;
  return p;
}

}  // namespace

void CameraBrain::Step(float dt) {
  // input: the follow cameras and the main camera's blend settings
  // in/out state: the live camera and a running blend
  // output: the main camera's transform and field of view
  FollowCamera* live = nullptr;
  for (FollowCamera* fc : FollowCamera::AllFollowCameras()) {
    fc->Step(dt);
    if (!live || fc->GetPriority() > live->GetPriority() ||
        (fc->GetPriority() == live->GetPriority() && fc->ActivationStamp() > live->ActivationStamp())) {
      live = fc;
    }
  }
  Camera* cam = Camera::Main();
  if (!live || !cam) {
    _live = live;
    _hasLast = false;
    _blending = false;
    return;
  }
  if (live != _live.Get()) {
    const bool cut = cam->GetBlendTime() <= 0 || cam->GetBlendStyle() == CameraBlend::Cut || !_hasLast;
    if (cut) {
      _blending = false;
    } else {
      // Mid-blend, the new blend starts from where the view is now.
      _from = _blending ? nullptr : _live.Get();
      _fromPose = _lastPose;
      _blending = true;
      _blendElapsed = 0;
      _blendTime = cam->GetBlendTime();
    }
    _live = live;
  }
  FollowCamera::Pose pose = live->CurrentPose();
  if (_blending) {
    if (FollowCamera* from = _from.Get()) {
      // The camera left behind keeps following while the view leaves it.
      if (!from->IsActiveAndEnabled()) from->Step(dt);
      _fromPose = from->CurrentPose();
    }
    _blendElapsed += dt;
    float k = std::clamp(_blendElapsed / _blendTime, 0.0f, 1.0f);
    if (cam->GetBlendStyle() == CameraBlend::EaseInOut) k = k * k * (3.0f - 2.0f * k);
    pose = Mix(_fromPose, pose, k);
    if (_blendElapsed >= _blendTime) {
      _blending = false;
      _from = nullptr;
    }
  }
  Transform* t = cam->GetTransform();
  t->SetPosition(pose.position);
  t->SetRotation(pose.rotation);
  cam->SetFieldOfView(pose.fieldOfView);
  _lastPose = pose;
  _hasLast = true;
}

}  // namespace engine
