#include "game/ui/menu/ShrinkToFit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

void ShrinkToFit::Fields(engine::Archive& a) {
  a.Field("_minimumSize", _minimumSize);
  a.Field("_margin", _margin).Min(0.0f);
}

void ShrinkToFit::Awake() {
  if (auto* rect = GetComponent<engine::RectTransform>()) _authoredSizeDelta = rect->GetSizeDelta();
  Apply();
}

void ShrinkToFit::Apply() {
  auto* rect = GetComponent<engine::RectTransform>();
  const engine::RectTransform* parent = rect ? rect->GetParentRect() : nullptr;
  if (!rect || !parent) return;
  const engine::Vector2 parentSize = parent->GetSize();
  const engine::Vector2 room = glm::max(parentSize - engine::Vector2(2 * _margin), engine::Vector2(1));
  const engine::Vector2 span = rect->GetAnchorMax() - rect->GetAnchorMin();
  // What the element needs on each axis at full size.
  engine::Vector2 need;
  for (int axis = 0; axis < 2; ++axis) {
    const bool stretched = span[axis] > 0;
    need[axis] = stretched ? _minimumSize[axis] : parentSize[axis] * span[axis] + _authoredSizeDelta[axis];
  }
  float scale = 1;
  for (int axis = 0; axis < 2; ++axis) {
    if (need[axis] > 0) scale = std::min(scale, room[axis] / need[axis]);
  }
  scale = std::max(scale, 0.05f);
  // A stretched axis is laid out larger by the inverse of the scale, less
  // the margins, so that once shrunk it spans the parent's room again.
  engine::Vector2 sizeDelta = _authoredSizeDelta;
  for (int axis = 0; axis < 2; ++axis) {
    if (span[axis] > 0) {
      sizeDelta[axis] = (_authoredSizeDelta[axis] + parentSize[axis] * span[axis] - 2 * _margin) / scale -
                        parentSize[axis] * span[axis];
    }
  }
  if (sizeDelta != rect->GetSizeDelta()) rect->SetSizeDelta(sizeDelta);
  const engine::Vector3 now = GetTransform()->GetLocalScale();
  if (now.x != scale || now.y != scale) GetTransform()->SetLocalScale({scale, scale, 1});
  _scale = scale;
}
