/*
 * Binds three option switches to the current PlayerOptions while the component is enabled. A click
 * only changes the option; the OnChanged subscription then calls Refresh, which redraws all three
 * switches from the options. OnEnable and OnDisable mirror each other, so handlers exist only in
 * between.
 */
#include "game/services/UIPlayerOptions.h"

#include "game/services/PlayerOptions.h"

void UIPlayerOptions::Fields(engine::Archive& a) {
  a.Field("_damageNumbersButton", _damageNumbers.button);
  a.Field("_damageNumbersLabel", _damageNumbers.label);
  a.Field("_screenShakeButton", _screenShake.button);
  a.Field("_screenShakeLabel", _screenShake.label);
  a.Field("_reducedFlashesButton", _reducedFlashes.button);
  a.Field("_reducedFlashesLabel", _reducedFlashes.label);
  a.Field("_damageNumbersImage", _damageNumbers.image);
  a.Field("_screenShakeImage", _screenShake.image);
  a.Field("_reducedFlashesImage", _reducedFlashes.image);
  a.Field("_turnedOnSprite", _turnedOnSprite).Sprite();
  a.Field("_turnedOffSprite", _turnedOffSprite).Sprite();
}

void UIPlayerOptions::Wire(Switch& s, void (*flip)(PlayerOptions&)) {
  // The lambda captures just the function pointer and looks up Current() at click time, so a click
  // acts on whichever options object is current then. Capture-free lambdas convert to this pointer
  // type, which is why OnEnable can pass them directly.
  if (engine::Button* b = s.button.Get()) s.token = b->OnClick.Add([flip] { flip(PlayerOptions::Current()); });
}

void UIPlayerOptions::OnEnable() {
  Wire(_damageNumbers, [](PlayerOptions& o) { o.SetDamageNumbers(!o.DamageNumbers()); });
  Wire(_screenShake, [](PlayerOptions& o) { o.SetScreenShake(!o.ScreenShake()); });
  Wire(_reducedFlashes, [](PlayerOptions& o) { o.SetReducedFlashes(!o.ReducedFlashes()); });
  // The object subscribed to is remembered, so that OnDisable removes the token from that same
  // object and not from whatever Current() returns by then.
  _options = &PlayerOptions::Current();
  _changedToken = _options->OnChanged.Add([this] { Refresh(); });
  // Options may have changed while this was disabled and unsubscribed, so the switches are redrawn
  // once here.
  Refresh();
}

void UIPlayerOptions::OnDisable() {
  for (Switch* s : {&_damageNumbers, &_screenShake, &_reducedFlashes}) {
    if (engine::Button* b = s->button.Get(); b && s->token) b->OnClick.Remove(s->token);
    s->token = {};
  }
  if (_options && _changedToken) _options->OnChanged.Remove(_changedToken);
  _changedToken = {};
  _options = nullptr;
}

void UIPlayerOptions::Show(Switch& s, const char* name, bool on) const {
  if (engine::Text* t = s.label.Get()) t->SetText(std::string(name) + (on ? ": On" : ": Off"));
  if (engine::Image* i = s.image.Get()) i->SetSprite(on ? _turnedOnSprite : _turnedOffSprite);
}

void UIPlayerOptions::Refresh() {
  const PlayerOptions& o = PlayerOptions::Current();
  Show(_damageNumbers, "Damage numbers", o.DamageNumbers());
  Show(_screenShake, "Screen shake", o.ScreenShake());
  Show(_reducedFlashes, "Reduced flashes", o.ReducedFlashes());
}
