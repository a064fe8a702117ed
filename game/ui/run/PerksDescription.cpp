/*
 * Shows one description at a time through a single coroutine whose handle Show keeps. ShowSequence
 * sets the text, waits a frame, places the bubble while it is a child of the list entry, returns
 * it to its own parent, then opens and closes it. With an animator controller, each of those two
 * steps waits for a flag set by an animation event; otherwise the scale is set directly.
 */
#include "game/ui/run/PerksDescription.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"

void PerksDescription::Fields(engine::Archive& a) {
  a.Field("_animator", _animator);
  a.Field("_text", _text);
  a.Field("_arrow", _arrow);
  a.Field("_delayBeforePopDown", _delayBeforePopDown).Min(0.0f);
}

// Hides a bubble that is disabled while open, as its sequence may not get to close it.
void PerksDescription::OnDisable() { GetTransform()->SetLocalScale({0, 0, 0}); }

bool PerksDescription::IsRunning() const {
  return _showCoroutine && engine::Engine::Current()->Routines().IsRunning(_showCoroutine);
}

bool PerksDescription::HasAnimation() const { return _animator && _animator->GetController(); }

void PerksDescription::RebindAnimator() {
  if (_animator) _animator->Rebind();
}

// With x = 100, w = 200 and a width of 1000 the left edge is at 0, so the shift is 50. A bubble
// too wide for both margins gets both terms, which cancel when it is centred.
float PerksDescription::EdgeShift(float x, float w, float screenWidth) {
  const float right = std::max(kEdgeMargin - (x - w / 2), 0.0f);
  const float left = std::max(x + w / 2 + kEdgeMargin - screenWidth, 0.0f);
  return right - left;
}

engine::Coroutine PerksDescription::Show(engine::RectTransform* perkTransform, const std::string& description) {
  if (IsRunning()) {
    // The old sequence must stop first, or two of them would move the same bubble and wait on the
    // same flags.
    StopCoroutine(_showCoroutine);
    RebindAnimator();
  }
  _showCoroutine = StartCoroutine(ShowSequence(perkTransform, description));
  return _showCoroutine;
}

engine::Routine PerksDescription::ShowSequence(engine::Ref<engine::RectTransform> perkTransform,
                                               std::string description) {
  // Flags left set by an earlier showing would end the waits below at once.
  _popupAnimCompleted = false;
  _popdownAnimCompleted = false;
  if (_text) _text->SetText(description);
  co_await engine::NextFrame{};  // the text is laid out

  auto* bubble = GetGameObject()->GetComponent<engine::RectTransform>();
  // Read after the wait, since the entry may be gone by then; a null skips the placement but not
  // the opening.
  engine::RectTransform* item = perkTransform.Get();
  if (bubble && item) {
    // Noted before the bubble changes parent, so that it can return to the same place among its
    // siblings.
    engine::Transform* parent = GetTransform()->GetParent();
    const int sibling = GetTransform()->GetSiblingIndex();
    engine::RectTransform* arrow = _arrow.Get();
    // Taken once, because place overwrites these values and a later call could otherwise mistake a
    // mirrored placement for the authored one.
    if (!_placementKnown) {
      _placementKnown = true;
      _anchor = bubble->GetAnchorMin();
      _pivot = bubble->GetPivot();
      if (arrow) _arrowAnchor = arrow->GetAnchorMin(), _arrowPosition = arrow->GetAnchoredPosition();
    }
    auto place = [&](bool mirrored) {
      // Mirrored: the anchor and pivot turned over the entry's middle.
      const engine::Vector2 anchor = mirrored ? engine::Vector2(_anchor.x, 1 - _anchor.y) : _anchor;
      const engine::Vector2 pivot = mirrored ? engine::Vector2(_pivot.x, 1 - _pivot.y) : _pivot;
      bubble->SetAnchors(anchor, anchor);
      bubble->SetPivot(pivot);
      bubble->SetAnchoredPosition({0, 0});
      if (arrow) {
        const engine::Vector2 a = mirrored ? engine::Vector2(_arrowAnchor.x, 1 - _arrowAnchor.y) : _arrowAnchor;
        arrow->SetAnchors(a, a);
        arrow->SetAnchoredPosition(mirrored ? engine::Vector2(_arrowPosition.x, -_arrowPosition.y) : _arrowPosition);
        arrow->GetTransform()->SetLocalEulerAngles({0, 0, mirrored ? 180.0f : 0.0f});
      }
    };
    // At the item, then measured on screen.
    bubble->SetParent(item->GetTransform(), false);
    // A closed bubble has scale 0 and would measure as empty, so it gets full scale before its
    // world rectangle is read.
    GetTransform()->SetLocalScale({1, 1, 1});
    place(false);
    auto* panel = parent ? parent->GetGameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (panel && bubble->GetWorldRect().YMin() < panel->GetWorldRect().YMin()) place(true);
    // The arrow is parked on the entry so that the sideways shift moves the bubble alone and the
    // arrow keeps pointing at the entry.
    if (arrow) arrow->SetParent(item->GetTransform(), true);
    const engine::Rect onScreen = bubble->GetWorldRect();
    // 50 pixels clear of the edges of the screen, and of the panel's when it has one.
    float left = 0, right = static_cast<float>(engine::Screen::Width());
    if (panel) {
      const engine::Rect p = panel->GetWorldRect();
      left = std::max(left, p.XMin());
      right = std::min(right, p.XMax());
    }
    // The centre is taken relative to the left limit: limits of 200 and 900 turn a centre at 250
    // into 50 in a width of 700.
    const float shift = EdgeShift(onScreen.Center().x - left, onScreen.width, right - left);
    if (shift != 0) {
      // The shift is in pixels but the position in canvas units: 400 pixels for 200 units gives 2,
      // so a shift of 50 moves it 25 units. The lower bounds prevent a division by zero.
      const float pixelsPerUnit = std::max(onScreen.width / std::max(bubble->GetRect().width, 1e-3f), 1e-6f);
      const engine::Vector2 p = bubble->GetAnchoredPosition();
      bubble->SetAnchoredPosition({p.x + shift / pixelsPerUnit, p.y});
    }
    // The arrow goes back into the bubble, the bubble back where it was,
    // both keeping their places on screen.
    if (arrow) {
      arrow->SetParent(GetTransform(), true);
      arrow->GetTransform()->SetSiblingIndex(1);
    }
    // Hidden again until the opening step below.
    GetTransform()->SetLocalScale({0, 0, 0});
    bubble->SetParent(parent, true);
    GetTransform()->SetSiblingIndex(sibling);
  }

  if (HasAnimation()) {
    _animator->SetTrigger("PopUp");
    while (!_popupAnimCompleted) co_await engine::NextFrame{};
  } else {
    GetTransform()->SetLocalScale({1, 1, 1});
  }
  co_await engine::WaitForSecondsRealtime{_delayBeforePopDown};
  if (HasAnimation()) {
    _animator->SetTrigger("PopDown");
    while (!_popdownAnimCompleted) co_await engine::NextFrame{};
  } else {
    GetTransform()->SetLocalScale({0, 0, 0});
  }
}
