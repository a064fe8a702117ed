#pragma once
// The player's three saved options as switches on any panel (the pause
// screen, the menu's settings): each button flips its option; its label, when
// set, reads "<name>: On" or "<name>: Off", and its image, when set, shows
// _turnedOnSprite or _turnedOffSprite, both from the options themselves, so a
// change made anywhere shows at once. Any of the buttons may be left out.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class PlayerOptions;

class UIPlayerOptions : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;
  void OnEnable() override;
  void OnDisable() override;

  // Reads the options into the labels.
  void Refresh();

  engine::Button* DamageNumbersButton() const { return _damageNumbers.button.Get(); }
  engine::Button* ScreenShakeButton() const { return _screenShake.button.Get(); }
  engine::Button* ReducedFlashesButton() const { return _reducedFlashes.button.Get(); }

 private:
  struct Switch {
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Image> image;
    engine::EventToken token;
  };
  void Wire(Switch& s, void (*flip)(PlayerOptions&));
  void Show(Switch& s, const char* name, bool on) const;

  std::string _turnedOnSprite, _turnedOffSprite;

  Switch _damageNumbers, _screenShake, _reducedFlashes;
  PlayerOptions* _options = nullptr;  // the one the labels follow
  engine::EventToken _changedToken;
};
