/*
 * Applies two kinds of layout to its own object. Awake must record the landscape values before its
 * first Apply, as Apply overwrites them and later restores them from that record. Update calls
 * Apply each frame: the reference resolution and placement are written when the shape changes,
 * while the fit is worked out on every call.
 */
#include "game/ui/run/PortraitLayout.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/run/OffScreenArrow.h"

void PortraitLayout::Fields(engine::Archive& a) {
  a.Field("_referenceResolution", _referenceResolution);
  a.Field("_override", _override);
  a.Field("_anchorMin", _anchorMin);
  a.Field("_anchorMax", _anchorMax);
  a.Field("_anchoredPosition", _anchoredPosition);
  a.Field("_sizeDelta", _sizeDelta);
  a.Field("_fitWidth", _fitWidth);
  a.Field("_fitHeight", _fitHeight);
  a.Field("_margin", _margin).Min(0.0f);
}

// A square screen counts as landscape.
bool PortraitLayout::IsPortrait() { return engine::Screen::Height() > engine::Screen::Width(); }

void PortraitLayout::Awake() {
  if (auto* scaler = GetGameObject()->GetComponent<engine::CanvasScaler>()) {
    _landscapeReference = scaler->GetReferenceResolution();
  }
  if (auto* rect = GetGameObject()->GetComponent<engine::RectTransform>()) {
    _landscape[0] = rect->GetAnchorMin();
    _landscape[1] = rect->GetAnchorMax();
    _landscape[2] = rect->GetAnchoredPosition();
    _landscape[3] = rect->GetSizeDelta();
  }
  Apply(IsPortrait());
}

void PortraitLayout::Update() { Apply(IsPortrait()); }

void PortraitLayout::Apply(bool portrait) {
  const int shape = portrait ? 1 : 0;
  // _applied starts at -1, which matches neither shape, so the first call writes the values.
  if (shape != _applied) {
    _applied = shape;
    // The same condition guards both directions, so a scaler without a portrait resolution is
    // never touched.
    if (auto* scaler = GetGameObject()->GetComponent<engine::CanvasScaler>();
        scaler && _referenceResolution.x > 0 && _referenceResolution.y > 0) {
      scaler->SetReferenceResolution(portrait ? _referenceResolution : _landscapeReference);
    }
    if (auto* rect = GetGameObject()->GetComponent<engine::RectTransform>(); rect && _override) {
      rect->SetAnchors(portrait ? _anchorMin : _landscape[0], portrait ? _anchorMax : _landscape[1]);
      rect->SetAnchoredPosition(portrait ? _anchoredPosition : _landscape[2]);
      rect->SetSizeDelta(portrait ? _sizeDelta : _landscape[3]);
    }
  }
  // Runs even when the shape is unchanged, since the parent's or the element's size may have
  // changed.
  if (!_fitWidth && !_fitHeight) return;
  auto* rect = GetGameObject()->GetComponent<engine::RectTransform>();
  const engine::RectTransform* parent = rect ? rect->GetParentRect() : nullptr;
  if (!rect || !parent) return;
  const engine::Vector2 room = OffScreenArrow::SizeOf(*parent) - engine::Vector2(2 * _margin);
  // SizeOf leaves the local scale out, so the scale set last frame does not feed into this one.
  const engine::Vector2 size = OffScreenArrow::SizeOf(*rect);
  float scale = 1;
  // A parent 600 wide with a margin of 20 leaves 560, so an element 800 wide gets 0.7; starting
  // from 1 rules out growth.
  if (_fitWidth && size.x > 0) scale = std::min(scale, room.x / size.x);
  if (_fitHeight && size.y > 0) scale = std::min(scale, room.y / size.y);
  // Margins wider than the parent make the room negative; this floor keeps the scale positive.
  scale = std::max(scale, 0.05f);
  const engine::Vector3 now = GetTransform()->GetLocalScale();
  if (now.x != scale || now.y != scale) GetTransform()->SetLocalScale({scale, scale, 1});
}
