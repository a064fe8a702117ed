/*
 * Turns a click or key press on one of two buttons into a level-up reward. Init has to run before
 * the first choice, because it creates the two reward objects. Keys go through the buttons' own
 * Click, so pointer and keyboard meet in Select, which wraps the shared reward in a new
 * UpgradeInfo and passes it to CloseWithChoice.
 */
#include "game/ui/run/UIMaxLevelUpgradeSelection.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"

void UIMaxLevelUpgradeSelection::Fields(engine::Archive& a) {
  UIUpgradeChoiceScreen::Fields(a);
  a.Field("_goldButton", _goldButton);
  a.Field("_healthButton", _healthButton);
}

void UIMaxLevelUpgradeSelection::Awake() {
  // Replaces the screen's back-button wiring: the choice is always answered.
  if (auto* gold = _goldButton.Get()) {
    gold->UpgradeType = ::UpgradeType::Gold;
    // The label is only a hint; Update tests the keys itself, so a changed key has to be changed
    // in both places.
    gold->SetHotkey("1");
    gold->OnClick.Add(this, &UIMaxLevelUpgradeSelection::HandleGoldClick);
  }
  if (auto* health = _healthButton.Get()) {
    health->UpgradeType = ::UpgradeType::Health;
    health->SetHotkey("2");
    health->OnClick.Add(this, &UIMaxLevelUpgradeSelection::HandleHealthClick);
  }
}

void UIMaxLevelUpgradeSelection::OnDestroy() {
  if (auto* gold = _goldButton.Get()) gold->OnClick.RemoveAll(this);
  if (auto* health = _healthButton.Get()) health->OnClick.RemoveAll(this);
}

std::string UIMaxLevelUpgradeSelection::Format(const std::string& text, int value) {
  std::string out = text;
  const std::string amount = std::to_string(value);
  // The search resumes behind the inserted amount: "+{0} / {0}" with 50 becomes "+50 / {0}", goes
  // on from index 3 and ends as "+50 / 50".
  for (size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + amount.size())) {
    out.replace(at, 3, amount);
  }
  return out;
}

void UIMaxLevelUpgradeSelection::Init(const GameConfig& gameConfig) {
  const BasicGameRulesConfig* rules = gameConfig.BasicGameRules().Get();
  // Without a rules asset a default-constructed one supplies the amounts, so both rewards exist
  // either way.
  const int gold = rules ? rules->MaxLevelGoldReward() : BasicGameRulesConfig().MaxLevelGoldReward();
  const int health = rules ? rules->MaxLevelHealthReward() : BasicGameRulesConfig().MaxLevelHealthReward();
  // The button's current text serves as the template and is overwritten, so its placeholder is
  // gone after the first call.
  if (auto* b = _goldButton.Get()) b->SetDescription(Format(b->Description(), gold));
  if (auto* b = _healthButton.Get()) b->SetDescription(Format(b->Description(), health));
  _goldPerk = std::make_shared<GoldPerk>(static_cast<float>(gold));
  _healthPerk = std::make_shared<HealthPerk>(static_cast<float>(health));
}

void UIMaxLevelUpgradeSelection::Show() {
  UIScreen::Show();
  ResetChoice();
}

void UIMaxLevelUpgradeSelection::Update() {
  if (!IsTopmost()) return;
  // With both keys down in one frame gold wins, and only one button is clicked.
  if (engine::Input::GetKeyDown(engine::KeyCode::Alpha1)) {
    if (auto* b = _goldButton.Get()) b->Click();
  } else if (engine::Input::GetKeyDown(engine::KeyCode::Alpha2)) {
    if (auto* b = _healthButton.Get()) b->Click();
  }
}

void UIMaxLevelUpgradeSelection::HandleGoldClick(UIPerkUpgradeButton*) { Select(_goldPerk); }
void UIMaxLevelUpgradeSelection::HandleHealthClick(UIPerkUpgradeButton*) { Select(_healthPerk); }

void UIMaxLevelUpgradeSelection::Select(std::shared_ptr<IUpgradeConfig> reward) {
  // The screen stays open here, since nothing has been chosen.
  if (!reward) {
    engine::Log::Error("the gold-or-health choice was clicked before Init gave it its rewards");
    return;
  }
  // The move empties only this parameter; the member keeps its own reference for the next
  // level-up.
  CloseWithChoice(std::make_shared<UpgradeInfo>(std::move(reward), std::string(), std::string()));
}
