#include "game/ui/run/UIChestPlayOut.h"

#include <algorithm>

#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/config/GoldPerk.h"
#include "game/config/PerkUpgradeData.h"
#include "game/foundation/RandomExtensions.h"
#include "game/services/AudioManager.h"
#include "game/services/VibrationManager.h"

namespace {

const IUpgradeConfig* UpgradeOf(const PerkCommonData& record) {
  return record.UpgradeData() ? dynamic_cast<const IUpgradeConfig*>(record.UpgradeData()->Set()) : nullptr;
}

bool CanRaise(const PerkCommonData& record) {
  const IPerkUpgradeData* data = record.UpgradeData().get();
  return data && data->Set() && data->Level() < data->Set()->MaxLevel();
}

float WeightOf(const PerkCommonData& record) {
  const IUpgradeConfig* u = UpgradeOf(record);
  return u ? u->WeightChance() : 0.0f;
}

}  // namespace

void UIChestPlayOut::Fields(engine::Archive& a) {
  UIScreen::Fields(a);
  a.Field("_chestImage", _chestImage);
  a.Field("_chestText", _chestText);
  a.Field("_chests", _chests).Sprite();
  a.Field("_chestsNames", _chestsNames);
  a.Field("_chestTextColors", _chestTextColors);
  a.Field("_goldPerkSprite", _goldPerkSprite).Sprite();
  a.Field("_slotObjects", _slotObjects);
  a.Field("_applyButton", _applyButton);
  if (a.IsLoading()) {
    if (_chests.size() != kKinds) a.Error("_chests", "needs one picture per chest kind (3)");
    if (_chestsNames.size() != kKinds) a.Error("_chestsNames", "needs one name per chest kind (3)");
    if (_slotObjects.size() < 5) a.Error("_slotObjects", "needs 5 slots, as many as the largest chest");
  }
}

void UIChestPlayOut::Inject(engine::Injector& injector) {
  _audioManager = injector.TryResolve<AudioManager>();
  _vibrationManager = injector.TryResolve<VibrationManager>();
}

void UIChestPlayOut::Awake() {
  UIScreen::Awake();
  if (auto* b = _applyButton.Get()) _applyToken = b->OnClick.Add([this] { OnApplyButtonClick(); });
}

void UIChestPlayOut::OnDestroy() {
  UIScreen::OnDestroy();
  if (auto* b = _applyButton.Get(); b && _applyToken) b->OnClick.Remove(_applyToken);
  _applyToken = {};
}

int UIChestPlayOut::ChestGoldValue() const {
  const BasicGameRulesConfig* rules = _gameConfig ? _gameConfig->BasicGameRules().Get() : nullptr;
  return rules ? rules->ChestGoldPerkValue() : BasicGameRulesConfig().ChestGoldPerkValue();
}

PerkCommonData UIChestPlayOut::GoldRecord() const { return PerkCommonData(nullptr, _goldPerkSprite, "Gold", "", 0); }

void UIChestPlayOut::Show(const std::vector<PerkCommonData>& collectedPerks) {
  UIScreen::Show();
  GetGameObject()->SetActive(true);
  _applied = false;
  std::vector<PerkCommonData> available;
  for (const auto& r : collectedPerks) {
    if (CanRaise(r)) available.push_back(r);
  }
  _kind = RandomExtensions::Probability({60, 30, 10});
  int slots = 2 * _kind + 1;
  if (!available.empty()) {
    while (static_cast<int>(available.size()) < slots) {
      --_kind;
      slots = 2 * _kind + 1;
    }
  }
  _slots = Decide(available, slots);
  ShowSlots();
  if (_audioManager) _audioManager->PlayChest();
}

std::vector<PerkCommonData> UIChestPlayOut::Decide(const std::vector<PerkCommonData>& availableIn, int slots) const {
  std::vector<PerkCommonData> out;
  if (availableIn.empty()) {
    for (int i = 0; i < slots; ++i) out.push_back(GoldRecord());
    return out;
  }
  if (availableIn.size() == 1) {
    out.push_back(availableIn.front());
    return out;
  }
  // Work on indices into the available list; a won item leaves every list.
  std::vector<int> available, weapons, perks;
  int32_t w = 0, p = 0;
  for (int i = 0; i < static_cast<int>(availableIn.size()); ++i) {
    available.push_back(i);
    const IUpgradeConfig* u = UpgradeOf(availableIn[i]);
    if (u && u->UpgradeType() == UpgradeType::Weapon) {
      weapons.push_back(i);
      w += availableIn[i].Level();
    } else if (u && u->UpgradeType() == UpgradeType::HeroAttribute) {
      perks.push_back(i);
      p += availableIn[i].Level();
    }
  }
  for (int s = 0; s < slots && !available.empty(); ++s) {
    std::vector<int>* from = &available;
    if (!weapons.empty() && !perks.empty()) {
      const float d = 1.0f / static_cast<float>(std::max(w - p + 1, 1));
      if (RandomExtensions::Probability({d, 1.0f - d}) == 0) {
        from = &weapons;
        ++w;
      } else {
        from = &perks;
        ++p;
      }
    }
    std::vector<float> weights;
    for (int i : *from) weights.push_back(WeightOf(availableIn[i]));
    const int chosen = (*from)[RandomExtensions::Probability(weights)];
    out.push_back(availableIn[chosen]);
    for (auto* list : {&available, &weapons, &perks}) std::erase(*list, chosen);
  }
  return out;
}

void UIChestPlayOut::ShowSlots() {
  if (_kind >= 0 && _kind < static_cast<int>(_chests.size()) && _chestImage) _chestImage->SetSprite(_chests[_kind]);
  if (_chestText) {
    if (_kind >= 0 && _kind < static_cast<int>(_chestsNames.size())) _chestText->SetText(_chestsNames[_kind]);
    if (_kind >= 0 && _kind < static_cast<int>(_chestTextColors.size())) _chestText->SetColor(_chestTextColors[_kind]);
  }
  const int gold = ChestGoldValue();
  for (size_t i = 0; i < _slotObjects.size(); ++i) {
    engine::GameObject* slot = _slotObjects[i].Get();
    if (!slot) continue;
    const bool used = i < _slots.size();
    slot->SetActive(used);
    if (!used) continue;
    const PerkCommonData& item = _slots[i];
    // The item's picture goes to the slot's "Icon" child, or to the slot itself without one.
    engine::Transform* iconObject = slot->GetTransform()->Find("Icon");
    auto* icon = iconObject ? iconObject->GetGameObject()->GetComponent<engine::Image>() : slot->GetComponent<engine::Image>();
    if (icon) icon->SetSprite(item.Icon());
    if (auto* label = slot->GetComponentInChildren<engine::Text>(true)) {
      label->SetText(item.UpgradeData() ? item.Name() + " " + std::to_string(item.Level() + 1)
                                        : std::to_string(gold) + " Gold");
    }
  }
}

std::shared_ptr<UpgradeInfo> UIChestPlayOut::ResultOf(const PerkCommonData& slot) const {
  const IPerkUpgradeData* data = slot.UpgradeData().get();
  if (!data) {
    const int gold = ChestGoldValue();
    return std::make_shared<UpgradeInfo>(std::make_shared<GoldPerk>(static_cast<float>(gold)), _goldPerkSprite,
                                         std::to_string(gold) + " Gold");
  }
  if (auto* perk = dynamic_cast<const PerkUpgradeData*>(data)) {
    return std::make_shared<UpgradeInfo>(perk->PerkSet(), perk);
  }
  // A weapon: its set as the configuration shares it.
  if (_gameConfig) {
    for (const auto& set : _gameConfig->Weapons()) {
      if (set && set->Id() == data->Id()) return std::make_shared<UpgradeInfo>(set.Shared(), data);
    }
  }
  engine::Log::Error("chest: the weapon " + std::to_string(data->Id()) + " is not in the game configuration");
  return nullptr;
}

void UIChestPlayOut::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Return) || engine::Input::GetKeyDown(engine::KeyCode::Space) ||
      engine::Input::GetKeyDown(engine::KeyCode::Alpha1)) {
    OnApplyButtonClick();
  }
}

void UIChestPlayOut::OnApplyButtonClick() {
  if (_applied || !IsShown()) return;
  _applied = true;
  std::vector<std::shared_ptr<UpgradeInfo>> result;
  for (const auto& slot : _slots) {
    if (auto info = ResultOf(slot)) result.push_back(std::move(info));
  }
  if (_audioManager) _audioManager->PlayBonus();
  if (_vibrationManager) _vibrationManager->VibrateLow();
  // Closed directly, without the hide event, before the winnings go out.
  GetGameObject()->SetActive(false);
  OnSelectedUpgrades.Invoke(result);
}
