/*
 * Holds a picked upgrade until the closing animation or the timeout ends, then hides the screen
 * and passes it on; _closing is the gate for both paths.
 */
#include "game/ui/run/UIUpgradeChoiceScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void UIUpgradeChoiceScreen::Fields(engine::Archive& a) {
  UIScreen::Fields(a);
  a.Field("_animator", _animator);
}

void UIUpgradeChoiceScreen::ResetChoice() {
  _closing = false;
  _selectedUpgrade = nullptr;
}

void UIUpgradeChoiceScreen::CloseWithChoice(std::shared_ptr<UpgradeInfo> choice) {
  _selectedUpgrade = std::move(choice);
  if (!_animator || !_animator->GetController()) {
    _closing = true;
    OnAnimatorHideAnimationCompleted();
    return;
  }
  _animator->SetTrigger("Hide");
  // Only the first pick starts the timeout, so repeated picks do not stack coroutines.
  if (!_closing) StartCoroutine(CloseAfterTimeout());
  _closing = true;
}

engine::Routine UIUpgradeChoiceScreen::CloseAfterTimeout() {
  co_await engine::WaitForSecondsRealtime{kHideTimeout};
  if (!_closing) co_return;
  engine::Log::Error(GetGameObject()->GetName() + ": the closing animation did not report its end; closing");
  OnAnimatorHideAnimationCompleted();
}

void UIUpgradeChoiceScreen::OnAnimatorHideAnimationCompleted() {
  if (!_closing || !_selectedUpgrade) return;
  // Cleared before Hide and Invoke, so a second report of the end returns above.
  _closing = false;
  Hide();
  OnUpgradeSelect.Invoke(_selectedUpgrade);
}
