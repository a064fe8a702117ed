/*
 * Shows the gold earned in a run and passes a click on the restart button on as OnRestart; Awake
 * adds the click handler and OnDestroy removes it by its token.
 */
#include "game/ui/run/UIGameOverMenu.h"

void UIGameOverMenu::Fields(engine::Archive& a) {
  UIScreen::Fields(a);
  a.Field("_restartButton", _restartButton);
  a.Field("_earnedSoft", _earnedSoft);
}

void UIGameOverMenu::Awake() {
  UIScreen::Awake();
  if (auto* b = _restartButton.Get()) _restartToken = b->OnClick.Add([this] { OnRestart.Invoke(); });
}

void UIGameOverMenu::OnDestroy() {
  UIScreen::OnDestroy();
  if (auto* b = _restartButton.Get(); b && _restartToken) b->OnClick.Remove(_restartToken);
  _restartToken = {};
}

void UIGameOverMenu::Show(int earnedSoft, int /*totalSoft*/) {
  UIScreen::Show();
  if (_earnedSoft) _earnedSoft->SetText(std::to_string(earnedSoft));
}
