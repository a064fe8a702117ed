#include "game/ui/menu/DescriptionPopup.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"

void DescriptionPopup::Fields(engine::Archive& a) {
  a.Field("_animator", _animator);
  a.Field("_arrow", _arrow);
  a.Field("_text", _text);
  a.Field("_delayBeforePopDown", _delayBeforePopDown).Range(1.0f, 5.0f);
}

void DescriptionPopup::OnDisable() { RebindAnimator(); }

void DescriptionPopup::RebindAnimator() {
  if (_animator) _animator->Rebind();
}

bool DescriptionPopup::IsShowing() const {
  return _showCoroutine && engine::Engine::Current()->Routines().IsRunning(_showCoroutine);
}

engine::Coroutine DescriptionPopup::Show(engine::RectTransform* perkTransform, const std::string& description) {
  if (_showCoroutine) {
    StopCoroutine(_showCoroutine);
    RebindAnimator();
  }
  _showCoroutine = StartCoroutine(Showing(engine::Ref<engine::RectTransform>(perkTransform), description));
  return _showCoroutine;
}

engine::Routine DescriptionPopup::Showing(engine::Ref<engine::RectTransform> perkTransform, std::string description) {
  _popupAnimCompleted = false;
  _popdownAnimCompleted = false;
  if (_text) _text->SetText(description);
  co_await engine::NextFrame{};

  auto* bubble = GetComponent<engine::RectTransform>();
  engine::RectTransform* card = perkTransform.Get();
  if (!bubble || !card) co_return;
  _shownOn = card;
  engine::Transform* oldParent = bubble->GetTransform()->GetParent();
  const int siblingIndex = bubble->GetTransform()->GetSiblingIndex();
  engine::RectTransform* arrow = _arrow.Get();
  if (arrow) arrow->SetAnchoredPosition({0, 0});

  // On the card's anchor point, at full size (unfolded first: a bubble of
  // scale 0 has no placement on screen to keep).
  bubble->GetTransform()->SetLocalScale({1, 1, 1});
  bubble->SetParent(card->GetTransform(), true);
  bubble->SetAnchoredPosition({0, 0});
  bubble->GetTransform()->SetLocalScale({1, 1, 1});
  // The arrow stays on the card while the bubble moves aside.
  if (arrow) arrow->SetParent(card->GetTransform(), true);

  // Clear of the screen's sides. The shifts are screen pixels; the anchored
  // position is in the card's units, so they are divided by its screen scale.
  const engine::Rect onScreen = bubble->GetWorldRect();
  const float c = bubble->GetTransform()->GetPosition().x;
  const float w = onScreen.Size().x;
  const float screenWidth = static_cast<float>(engine::Screen::Width());
  const float unitsPerPixel = [&] {
    const engine::Rect cardRect = card->GetRect();
    const engine::Rect cardScreen = card->GetWorldRect();
    return cardScreen.Size().x > 0 && cardRect.Size().x > 0 ? cardRect.Size().x / cardScreen.Size().x : 1.0f;
  }();
  engine::Vector2 position = bubble->GetAnchoredPosition();
  position.x += std::max(kScreenMargin - (c - w / 2), 0.0f) * unitsPerPixel;
  position.x -= std::max(c + w / 2 + kScreenMargin - screenWidth, 0.0f) * unitsPerPixel;
  bubble->SetAnchoredPosition(position);

  // The arrow back as the bubble's second child, where it now points at the card.
  if (arrow) {
    arrow->SetParent(bubble->GetTransform(), true);
    arrow->GetTransform()->SetSiblingIndex(std::min(1, bubble->GetTransform()->ChildCount() - 1));
  }
  // Back in its place among its old siblings, folded up for the appearance.
  bubble->SetParent(oldParent, true);
  bubble->GetTransform()->SetSiblingIndex(siblingIndex);
  bubble->GetTransform()->SetLocalScale({0, 0, 0});

  if (_animator) {
    _animator->SetTrigger("PopUp");
    co_await engine::WaitUntil{[this] { return _popupAnimCompleted; }};
  }
  co_await engine::WaitForSeconds{_delayBeforePopDown};
  if (_animator) {
    _animator->SetTrigger("PopDown");
    co_await engine::WaitUntil{[this] { return _popdownAnimCompleted; }};
  } else {
    bubble->GetTransform()->SetLocalScale({0, 0, 0});
  }
}
