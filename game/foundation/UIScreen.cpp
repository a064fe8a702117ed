#include "game/foundation/UIScreen.h"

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
