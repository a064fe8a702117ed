/*
 * Offers a random pick of the given upgrades and passes the answered one to the closing logic of
 * the base class. Awake must have built the buttons before Show fills them; a button's Index ties
 * it to the offer at the same place in _currentUpgrades. Keys go through Choose to a button's
 * Click, and HandleButtonClick turns Index back into an offer.
 */
#include "game/ui/run/UIUpgradeSelection.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"

void UIUpgradeSelection::Fields(engine::Archive& a) {
  UIUpgradeChoiceScreen::Fields(a);
  a.Field("_buttonPrefab", _buttonPrefab);
  a.Field("_layoutParent", _layoutParent);
}

void UIUpgradeSelection::Awake() {
  // The back button stays unwired: a level-up is always answered.
  UIPerkUpgradeButton* prefab = _buttonPrefab.Get();
  if (!prefab) {
    engine::Log::Error(GetGameObject()->GetName() + ": UIUpgradeSelection needs its _buttonPrefab");
    return;
  }
  // Without a layout parent the buttons go where the template stands.
  engine::Transform* parent = _layoutParent ? _layoutParent.Get() : prefab->GetTransform()->GetParent();
  for (int i = 0; i < kButtons; ++i) {
    UIPerkUpgradeButton* button = engine::Instantiate(prefab, parent);
    button->Index = i;
    button->OnClick.Add(this, &UIUpgradeSelection::HandleButtonClick);
    button->SetHotkey(std::to_string(i + 1));
    _buttons.push_back(button);
  }
  engine::Destroy(prefab->GetGameObject());
}

void UIUpgradeSelection::Show(const std::vector<std::shared_ptr<UpgradeInfo>>& infos) {
  UIScreen::Show();
  ResetChoice();
  _currentUpgrades.clear();
  // At most three offers, in order; offer i is taken with chance x / (n - i)
  // for x places left, which gives every offer the same chance overall.
  int x = kButtons;
  const int n = static_cast<int>(infos.size());
  for (int i = 0; i < n && x > 0; ++i) {
    const float r = engine::Random::Value();
    // With five offers and three places the first is taken with chance 3/5, and then the second
    // with 2/4. Once the offers left equal the places left the ratio is 1, so the places fill up;
    // three offers or fewer are all taken.
    if (r <= static_cast<float>(x) / static_cast<float>(n - i)) {
      _currentUpgrades.push_back(infos[i]);
      --x;
    }
  }
  for (int k = 0; k < static_cast<int>(_buttons.size()); ++k) {
    UIPerkUpgradeButton* button = _buttons[k];
    if (k < static_cast<int>(_currentUpgrades.size())) {
      const UpgradeInfo& info = *_currentUpgrades[k];
      button->Show();
      // An info without an upgrade gets the type None.
      const ::UpgradeType type = info.Upgrade() ? info.Upgrade()->UpgradeType() : ::UpgradeType::None;
      button->Setup(info.Title(), info.Description(), std::to_string(info.Level()), info.Icon(), type);
    } else {
      button->Hide();
    }
  }
}

void UIUpgradeSelection::Update() {
  if (!IsTopmost()) return;
  static constexpr engine::KeyCode kKeys[kButtons] = {engine::KeyCode::Alpha1, engine::KeyCode::Alpha2,
                                                      engine::KeyCode::Alpha3};
  for (int k = 0; k < kButtons; ++k) {
    if (engine::Input::GetKeyDown(kKeys[k])) {
      Choose(k);
      return;
    }
  }
}

void UIUpgradeSelection::Choose(int index) {
  // Bounded by the offers, not the buttons: with two offers, key 3 does nothing.
  if (index < 0 || index >= static_cast<int>(_currentUpgrades.size()) || !IsShown()) return;
  _buttons[index]->Click();
}

void UIUpgradeSelection::HandleButtonClick(UIPerkUpgradeButton* button) {
  if (!button || button->Index < 0 || button->Index >= static_cast<int>(_currentUpgrades.size())) return;
  CloseWithChoice(_currentUpgrades[button->Index]);
}
