#pragma once
// The defeat screen: the gold earned in the run, a restart button (raises
// OnRestart) and the back button to the menu (OnBackButton of the screen).
// The total gold it is given is not shown.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/foundation/UIScreen.h"

class UIGameOverMenu : public UIScreen {
 public:
  void Fields(engine::Archive& a) override;
  void Awake() override;
  void OnDestroy() override;

  void Show(int earnedSoft, int totalSoft);
  using UIScreen::Show;

  engine::Event<> OnRestart;
  engine::Button* RestartButton() const { return _restartButton.Get(); }
  std::string EarnedText() const { return _earnedSoft ? _earnedSoft->GetText() : ""; }

 private:
  engine::Ref<engine::Button> _restartButton;
  engine::Ref<engine::Text> _earnedSoft;
  engine::EventToken _restartToken;
};
