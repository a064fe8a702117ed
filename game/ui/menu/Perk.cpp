/*
 * Builds and updates a perk card from a perk set and a level. Factory::Create instantiates the
 * template, gives it its set and reads the level from the current profile; UpdateDataByLevel then
 * fills in the visible parts and ends with MakeFinished at the last level. The set must be stored
 * before UpdateDataByLevel runs, since without it that method changes nothing but the button.
 */
#include "game/ui/menu/Perk.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/config/PerkConfig.h"
#include "game/progress/ProgressData.h"

void Perk::Fields(engine::Archive& a) {
  a.Field("_button", _button);
  a.Field("_icon", _icon);
  a.Field("_question", _question);
  a.Field("_name", _name);
  a.Field("_levelText", _levelText);
  a.Field("_blockedImage", _blockedImage);
}

void Perk::Awake() {
  if (auto* b = _button.Get()) _clickToken = b->OnClick.Add([this] { Button_OnClick(); });
}

void Perk::OnDestroy() {
  if (auto* b = _button.Get(); b && _clickToken) b->OnClick.Remove(_clickToken);
  _clickToken = {};
}

void Perk::SetIcon(const std::string& sprite) {
  if (_icon) _icon->SetSprite(sprite);
}
void Perk::SetName(const std::string& text) {
  if (_name) _name->SetText(text);
}
void Perk::SetLevel(const std::string& text) {
  if (_levelText) _levelText->SetText(text);
}

Perk* Perk::Factory::Create(const Perk* prefab, engine::AssetRef<::PerkSetConfig> perkSetConfig,
                            const ProgressData& progress) {
  if (!prefab || !perkSetConfig) return nullptr;
  Perk* card = engine::Instantiate(prefab);
  if (!card) return nullptr;
  card->_perkSetConfig = std::move(perkSetConfig);
  // The parameter has been moved from, so the set is read through the card from here on.
  card->GetGameObject()->SetName("Perk [" + card->_perkSetConfig->Name() + "]");
  const int32_t level = progress.CurrentPlayer ? progress.CurrentPlayer->GetGlobalPerkLevel(*card->_perkSetConfig) : 0;
  // At level 0 the card keeps the look of its template, as no update runs. A missing profile
  // counts as level 0 too.
  if (level != 0) card->UpdateDataByLevel(level);
  return card;
}

void Perk::UpdateDataByLevel(int32_t level) {
  if (_button) _button->SetInteractable(level != 0);
  const ::PerkSetConfig* set = _perkSetConfig.Get();
  if (!set) return;
  if (_icon) _icon->GetGameObject()->SetActive(true);
  if (_name) _name->GetGameObject()->SetActive(true);
  if (_levelText && _levelText->GetTransform()->GetParent()) {
    _levelText->GetTransform()->GetParent()->GetGameObject()->SetActive(true);
  }
  if (_question) _question->SetActive(false);
  // A saved level past the set's entries (a set shortened since) shows the last.
  const int32_t entry = std::min(level, set->MaxLevel()) - 1;
  if (entry >= 0 && set->PerksConfigs()[entry]) {
    const PerkConfig& config = *set->PerksConfigs()[entry];
    SetIcon(config.Icon());
    SetName(config.Name());
    _description = config.Description();
  }
  SetLevel(std::to_string(level));
  // This has to follow the SetLevel above, because MakeFinished replaces the number with "max".
  if (level >= set->MaxLevel()) MakeFinished();
}

void Perk::MakeFinished() {
  if (_blockedImage) _blockedImage->SetActive(true);
  SetLevel("max");
  _isMaxUpgraded = true;
}
