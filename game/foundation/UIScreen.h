#pragma once
// A full screen that the player can leave with a back button. When the
// screen is created, its back button (set in the screen's template; may be
// empty) is wired so that a click raises OnBackButton with the screen, and
// marked as a back button, so B and Escape click it while it is reachable; a
// screen without a back button never raises it. Awake is the creation step:
// a derived screen that overrides it keeps the wiring only by calling
// UIScreen::Awake().

#include "engine/core/Archive.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/foundation/UIBase.h"

class UIScreen : public UIBase {
 public:
  engine::Event<UIScreen*> OnBackButton;

  void Fields(engine::Archive& a) override;
  void Awake() override;
  void OnDestroy() override;

  engine::Button* BackButton() const { return _backButton.Get(); }

  // Shown, and no screen drawn above it (a later sibling under the same
  // parent) is shown: only this screen answers keys. Screens stacked on one
  // canvas are drawn in sibling order, so the last shown one is on top.
  bool IsTopmost() const;
  // For screens built in code: the button is wired when the screen is created.
  void SetBackButton(engine::Button* button) { _backButton = button; }

 protected:
  engine::Ref<engine::Button> _backButton;

 private:
  void HandleBackButton();
  engine::EventToken _backToken;
};
