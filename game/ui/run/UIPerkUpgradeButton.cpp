/*
 * Shows one offer and reports a click with itself as the argument, so a listener can read its
 * Index and UpgradeType. Awake forwards the engine button's click to OnClick. The text accessors
 * accept a missing label: a write is dropped and a read gives an empty string.
 */
#include "game/ui/run/UIPerkUpgradeButton.h"

void UIPerkUpgradeButton::Fields(engine::Archive& a) {
  a.Field("_title", _title);
  a.Field("_description", _description);
  a.Field("_levelNumber", _levelNumber);
  a.Field("_hotkey", _hotkey);
  a.Field("_icon", _icon);
  a.Field("_iconBackground", _iconBackground);
  a.Field("_passivePerkBackground", _passivePerkBackground).Sprite();
  a.Field("_weaponPerkBackground", _weaponPerkBackground).Sprite();
  a.Field("_button", _button);
}

void UIPerkUpgradeButton::Awake() {
  if (engine::Button* b = _button.Get()) _clickToken = b->OnClick.Add([this] { OnClick.Invoke(this); });
}

void UIPerkUpgradeButton::OnDestroy() {
  // The token is empty if Awake found no button to subscribe to.
  if (engine::Button* b = _button.Get(); b && _clickToken) b->OnClick.Remove(_clickToken);
  _clickToken = {};
}

void UIPerkUpgradeButton::Click() {
  // The engine button's click reaches OnClick through the handler added in Awake, so raising
  // OnClick here as well would report the click twice. It is raised directly only when there is no
  // button.
  if (engine::Button* b = _button.Get()) {
    b->Click();
  } else {
    OnClick.Invoke(this);
  }
}

// Fills in everything but the key hint and Index, which keep their values. The type is stored even
// when there is no frame image to show it.
void UIPerkUpgradeButton::Setup(const std::string& title, const std::string& description, const std::string& level,
                                const std::string& icon, ::UpgradeType perkType) {
  SetTitle(title);
  SetDescription(description);
  SetLevelNumber(level);
  if (_icon) _icon->SetSprite(icon);
  UpgradeType = perkType;
  if (_iconBackground) {
    _iconBackground->SetSprite(perkType == ::UpgradeType::Weapon ? _weaponPerkBackground : _passivePerkBackground);
  }
}

namespace {
std::string Read(const engine::Ref<engine::Text>& t) { return t ? t->GetText() : ""; }
void Write(const engine::Ref<engine::Text>& t, const std::string& s) {
  if (t) t->SetText(s);
}
}  // namespace

std::string UIPerkUpgradeButton::Title() const { return Read(_title); }
void UIPerkUpgradeButton::SetTitle(const std::string& text) { Write(_title, text); }
std::string UIPerkUpgradeButton::Description() const { return Read(_description); }
void UIPerkUpgradeButton::SetDescription(const std::string& text) { Write(_description, text); }
std::string UIPerkUpgradeButton::LevelNumber() const { return Read(_levelNumber); }
void UIPerkUpgradeButton::SetLevelNumber(const std::string& text) { Write(_levelNumber, text); }
void UIPerkUpgradeButton::SetHotkey(const std::string& text) { Write(_hotkey, text); }
