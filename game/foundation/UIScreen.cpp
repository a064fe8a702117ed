/*
 * Turns a click on the back button into the OnBackButton event carrying this screen, and tells
 * whether another shown screen lies over this one. The click handler is added in Awake and removed
 * in OnDestroy by the token kept in between.
 */
#include "game/foundation/UIScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void UIScreen::Fields(engine::Archive& a) { a.Field("_backButton", _backButton); }

void UIScreen::Awake() {
  if (engine::Button* button = _backButton.Get()) {
    _backToken = button->OnClick.Add([this] { HandleBackButton(); });
    // B and Escape go back through it.
    button->SetIsBack(true);
  }
}

void UIScreen::OnDestroy() {
  // The button may outlive the screen (it can sit anywhere in the scene).
  if (engine::Button* button = _backButton.Get(); button && _backToken) button->OnClick.Remove(_backToken);
  _backToken = {};
}

void UIScreen::HandleBackButton() { OnBackButton.Invoke(this); }

bool UIScreen::IsTopmost() const {
  if (!IsShown() || !GetGameObject()->IsActiveInHierarchy()) return false;
  const engine::Transform* self = GetTransform();
  const engine::Transform* parent = self->GetParent();
  if (!parent) return true;
  bool after = false;
  // Only later siblings count: as the third of five children, this screen is checked against the
  // fourth and fifth. Screens under other parents are not looked at.
  for (int i = 0; i < parent->ChildCount(); ++i) {
    const engine::Transform* child = parent->GetChild(i);
    if (child == self) {
      after = true;
      continue;
    }
    if (!after || !child->GetGameObject()->IsActiveSelf()) continue;
    if (const auto* other = child->GetGameObject()->GetComponent<UIScreen>(); other && other->IsShown()) return false;
  }
  return true;
}
