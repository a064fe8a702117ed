/*
 * Runs one chest from the draw to the winnings as a chain of coroutines. Show starts PlayOut,
 * which filters the items, draws the kind and awaits Roulette; Roulette has Decide put the result
 * into the slots, starts one Spin per slot and waits for their completion flags, the apply press
 * and the closing animation. PlayOut then turns the slots' records into upgrades and raises
 * OnSelectedUpgrades. The coroutines talk through member flags that PlayOut resets first, so one
 * play-out has to end before the next Show.
 */
#include "game/ui/run/UIChestPlayOut.h"

#include <algorithm>

#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/config/GoldPerk.h"
#include "game/config/NotImplementedError.h"
#include "game/config/PerkUpgradeData.h"
#include "game/foundation/RandomExtensions.h"
#include "game/services/AudioManager.h"
#include "game/services/VibrationManager.h"

namespace {

// Null for a record without upgrade data, which is how gold is marked, and for a set that is not
// an IUpgradeConfig.
const IUpgradeConfig* UpgradeOf(const PerkCommonData& record) {
  return record.UpgradeData() ? dynamic_cast<const IUpgradeConfig*>(record.UpgradeData()->Set()) : nullptr;
}

// An item at level 4 of 5 passes, one at 5 of 5 does not; a record without upgrade data fails too.
bool CanRaise(const PerkCommonData& record) {
  const IPerkUpgradeData* data = record.UpgradeData().get();
  return data && data->Set() && data->Level() < data->Set()->MaxLevel();
}

float WeightOf(const PerkCommonData& record) {
  const IUpgradeConfig* u = UpgradeOf(record);
  return u ? u->WeightChance() : 0.0f;
}

// Compares the upgrade data by identity, not by content, so two items of equal level still count
// as different.
bool SameRecord(const PerkCommonData& a, const PerkCommonData& b) {
  return a.UpgradeData() == b.UpgradeData() && a.Name() == b.Name();
}

}  // namespace

void UIChestPlayOut::Fields(engine::Archive& a) {
  UIScreen::Fields(a);
  a.Field("_canvasGroup", _canvasGroup);
  a.Field("_animator", _animator);
  a.Field("_chestImage", _chestImage);
  a.Field("_chestText", _chestText);
  a.Field("_groups", _groups);
  a.Field("_chests", _chests).Sprite();
  a.Field("_chestsNames", _chestsNames);
  a.Field("_chestTextColors", _chestTextColors);
  a.Field("_goldPerkSprite", _goldPerkSprite).Sprite();
  a.Field("_applyButton", _applyButton);
  a.Field("_rouletteDuration", _rouletteDuration).Range(0.1f, 5.0f);
  a.Field("_rouletteSwitchDuration", _rouletteSwitchDuration).Range(0.05f, 1.0f);
  // These three lists are indexed by the chest kind, 0 to 2. The colours go unchecked here, so
  // PlayOut sets one only where the list reaches the kind.
  if (a.IsLoading()) {
    if (_chests.size() != kKinds) a.Error("_chests", "needs one picture per chest kind (3)");
    if (_chestsNames.size() != kKinds) a.Error("_chestsNames", "needs one name per chest kind (3)");
    if (_groups.size() != kKinds) a.Error("_groups", "needs one slot group per chest kind (3)");
  }
}

// Either service may be null, in which case its part of the cues is skipped.
void UIChestPlayOut::Inject(engine::Injector& injector) {
  _audioManager = injector.TryResolve<AudioManager>();
  _vibrationManager = injector.TryResolve<VibrationManager>();
}

void UIChestPlayOut::Awake() {
  UIScreen::Awake();
  if (auto* b = _applyButton.Get()) _applyToken = b->OnClick.Add([this] { OnApplyButtonClick(); });
  // PlayOut switches on just the group of the drawn kind, so the others have to start switched
  // off.
  for (const auto& g : _groups) {
    if (g) g->GetGameObject()->SetActive(false);
  }
}

void UIChestPlayOut::OnDestroy() {
  UIScreen::OnDestroy();
  if (auto* b = _applyButton.Get(); b && _applyToken) b->OnClick.Remove(_applyToken);
  _applyToken = {};
}

void UIChestPlayOut::Update() {
  // Keys count once the slots have stopped, and only on the screen on top.
  if (!IsTopmost() || !SlotsStopped()) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::Return) || engine::Input::GetKeyDown(engine::KeyCode::Space) ||
      engine::Input::GetKeyDown(engine::KeyCode::Alpha1)) {
    // Sets the same flag as the button, the one Roulette waits on.
    OnApplyButtonClick();
  }
}

// A kind outside the list gives null, like an unset entry; PlayOut reports it and ends the chest.
PerksGroup* UIChestPlayOut::Group(int kind) const {
  return kind >= 0 && kind < static_cast<int>(_groups.size()) ? _groups[kind].Get() : nullptr;
}

bool UIChestPlayOut::SlotsStopped() const {
  // The flags are empty until Roulette sizes them, and all_of is true for an empty range, so that
  // case needs its own test.
  if (_spinning || _ruletteCoroutinesCompletedFlags.empty()) return false;
  return std::all_of(_ruletteCoroutinesCompletedFlags.begin(), _ruletteCoroutinesCompletedFlags.end(),
                     [](bool b) { return b; });
}

std::vector<std::string> UIChestPlayOut::ShownNames() const {
  std::vector<std::string> out;
  if (PerksGroup* g = Group(_kind)) {
    for (const auto& slot : g->Perks()) out.push_back(slot ? slot->Name() : "");
  }
  return out;
}

int UIChestPlayOut::ChestGoldValue() const {
  const BasicGameRulesConfig* rules = _gameConfig ? _gameConfig->BasicGameRules().Get() : nullptr;
  // Without game rules the value comes from a default-constructed config.
  return rules ? rules->ChestGoldPerkValue() : BasicGameRulesConfig().ChestGoldPerkValue();
}

// The null upgrade data is what makes this gold: Display and ResultOf test for that, not for the
// name.
PerkCommonData UIChestPlayOut::GoldRecord() const { return PerkCommonData(nullptr, _goldPerkSprite, "Gold", "", 0); }

void UIChestPlayOut::OnAnimatorChestSound() {
  if (_audioManager) _audioManager->PlayChest();
}

void UIChestPlayOut::OnAnimatorCompleteSound() {
  if (_audioManager) _audioManager->PlayBonus();
  if (_vibrationManager) _vibrationManager->VibrateLow();
}

void UIChestPlayOut::Show(const std::vector<PerkCommonData>& collectedPerks) {
  UIScreen::Show();
  GetGameObject()->SetActive(true);
  if (engine::CanvasGroup* group = _canvasGroup.Get()) group->SetAlpha(1);
  if (_animator) _animator->Rebind();
  StartCoroutine(PlayOut(collectedPerks));
}

engine::Routine UIChestPlayOut::WaitForAnimation(const bool* flag) {
  if (!HasAnimation()) co_return;
  // Real time, because the time scale is 0 while a chest is open and scaled time would not reach
  // the limit.
  const float until = engine::Time::RealTime() + kAnimationTimeout;
  while (!*flag) {
    if (engine::Time::RealTime() > until) {
      engine::Log::Error(GetGameObject()->GetName() + ": the chest animation did not report its end; going on");
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

// Takes the list by value: the coroutine outlives the call to Show, and a reference parameter
// could dangle after the first wait.
engine::Routine UIChestPlayOut::PlayOut(std::vector<PerkCommonData> collected) {
  std::vector<PerkCommonData> available;
  for (const auto& r : collected) {
    if (CanRaise(r)) available.push_back(r);
  }
  _openAnimationCompleted = false;
  _closeAnimationCompleted = false;
  _applyButtonPressed = false;
  _rulletCoroutinesSwitchFlag = false;
  _ruletteCoroutinesCompletedFlags.clear();

  // The index drawn is the kind, and 2 * kind + 1 gives its slots: 0, 1, 2 become 1, 3, 5.
  _kind = RandomExtensions::Probability({60, 30, 10});
  int slots = 2 * _kind + 1;
  // Shrinks the chest until each slot can get its own item: kind 2 with 3 raisable items goes from
  // 5 slots to 3, with 2 items on to 1. At least one item exists here, so the loop ends at kind 0
  // at the latest. With none, the drawn kind stays and its slots give gold.
  if (!available.empty()) {
    while (static_cast<int>(available.size()) < slots) {
      --_kind;
      slots = 2 * _kind + 1;
    }
  }
  if (_kind < 0 || _kind >= kKinds) throw NotImplementedError("chest kind " + std::to_string(_kind));
  if (_chestImage && _kind < static_cast<int>(_chests.size())) _chestImage->SetSprite(_chests[_kind]);
  if (_chestText) {
    if (_kind < static_cast<int>(_chestsNames.size())) _chestText->SetText(_chestsNames[_kind]);
    if (_kind < static_cast<int>(_chestTextColors.size())) _chestText->SetColor(_chestTextColors[_kind]);
  }
  PerksGroup* group = Group(_kind);
  if (!group) {
    engine::Log::Error(GetGameObject()->GetName() + ": no slot group for chest kind " + std::to_string(_kind) +
                       "; the chest gives nothing");
    // Ends here without raising OnSelectedUpgrades.
    GetGameObject()->SetActive(false);
    co_return;
  }
  group->GetGameObject()->SetActive(true);
  // Without an opening animation the chest cue plays as the chest appears.
  if (!HasAnimation()) OnAnimatorChestSound();

  co_await Roulette(group, collected, available);

  // Read only after Roulette has returned, since the slots carry other items' records while they
  // spin.
  std::vector<std::shared_ptr<UpgradeInfo>> result;
  for (const auto& slot : group->Perks()) {
    if (!slot) continue;
    if (auto info = ResultOf(*slot)) result.push_back(std::move(info));
  }
  group->GetGameObject()->SetActive(false);
  // Closed directly, without the hide event, before the winnings go out.
  GetGameObject()->SetActive(false);
  OnSelectedUpgrades.Invoke(result);
}

// Hands the record to the slot along with the picture and text; ResultOf later reads the winnings
// back from there.
void UIChestPlayOut::Display(ChestPerk& slot, const PerkCommonData& record) const {
  if (record.UpgradeData()) {
    slot.SetData(record.Icon(), record.Name(), record);
  } else {
    slot.SetData(_goldPerkSprite, std::to_string(ChestGoldValue()) + " Gold", record);
  }
}

// Fills the slots before anything spins. No raisable item means gold in each slot; a single one
// goes to the first slot; otherwise each slot draws a side, weapon or perk, and then an item of it
// by weight. Works on its own copy of the list, whose order stays fixed because the draws remove
// indices, not records.
void UIChestPlayOut::Decide(PerksGroup& group, std::vector<PerkCommonData> available) {
  const auto slots = group.Perks();
  // Clears what an earlier chest left, so a slot that gets no item here counts as empty in Spin
  // and ResultOf.
  for (const auto& slot : slots) {
    if (slot) slot->SetUpgrade(std::nullopt);
  }
  if (available.empty()) {
    for (const auto& slot : slots) {
      if (slot) Display(*slot, GoldRecord());
    }
    return;
  }
  if (available.size() == 1) {
    if (!slots.empty() && slots[0]) Display(*slots[0], available.front());
    return;
  }
  // Indices into the available list; a won item leaves every list.
  std::vector<int> all, weapons, perks;
  // Level sums of the two sides. Only raisable items are in the list, so those at their last level
  // do not count.
  int32_t w = 0, p = 0;
  for (int i = 0; i < static_cast<int>(available.size()); ++i) {
    all.push_back(i);
    const IUpgradeConfig* u = UpgradeOf(available[i]);
    if (u && u->UpgradeType() == UpgradeType::Weapon) {
      weapons.push_back(i);
      w += available[i].Level();
    } else if (u && u->UpgradeType() == UpgradeType::HeroAttribute) {
      perks.push_back(i);
      p += available[i].Level();
    }
  }
  for (const auto& slot : slots) {
    if (all.empty()) break;
    std::vector<int>* from = &all;
    // With one side used up, the draw goes over what is left, including items of neither type.
    if (!weapons.empty() && !perks.empty()) {
      // The weapon side's weight. With w 5 and p 2 it is 1 / 4, leaving 3 / 4 for perks; with w at
      // or below p it is 1, leaving 0 for perks.
      const float d = 1.0f / static_cast<float>(std::max(w - p + 1, 1));
      if (RandomExtensions::Probability({d, 1.0f - d}) == 0) {
        from = &weapons;
        // Counts the level just given, so the next slot weighs the new balance: from w 3 and p 3
        // the weapon weight drops from 1 to 1 / 2.
        ++w;
      } else {
        from = &perks;
        ++p;
      }
    }
    std::vector<float> weights;
    for (int i : *from) weights.push_back(WeightOf(available[i]));
    const int chosen = (*from)[RandomExtensions::Probability(weights)];
    if (slot) Display(*slot, available[chosen]);
    // Erases by value; a list that does not hold the index is left as it was.
    for (auto* list : {&all, &weapons, &perks}) std::erase(*list, chosen);
  }
}

engine::Routine UIChestPlayOut::Roulette(PerksGroup* group, std::vector<PerkCommonData> collected,
                                         std::vector<PerkCommonData> available) {
  // Has to come before the spins, which read their slot's decided record as they start.
  Decide(*group, std::move(available));
  const auto slots = group->Perks();
  // Sized before the spins start, because a spin's report for an index outside the list is
  // dropped.
  _ruletteCoroutinesCompletedFlags.assign(slots.size(), false);
  _spinning = true;
  for (size_t i = 0; i < slots.size(); ++i) StartCoroutine(Spin(slots[i], static_cast<int>(i), collected));
  // The slots already flick during the opening; _rouletteDuration counts from its end.
  co_await WaitForAnimation(&_openAnimationCompleted);
  co_await engine::WaitForSecondsRealtime{_rouletteDuration};
  // Tells the spins to run out; each then sets its own flag.
  _rulletCoroutinesSwitchFlag = true;
  while (std::find(_ruletteCoroutinesCompletedFlags.begin(), _ruletteCoroutinesCompletedFlags.end(), false) !=
         _ruletteCoroutinesCompletedFlags.end()) {
    co_await engine::NextFrame{};
  }
  _spinning = false;
  // With an animator controller the chest's animation event plays this cue instead.
  if (!HasAnimation()) OnAnimatorCompleteSound();
  if (_animator) _animator->SetTrigger("Next");
  while (!_applyButtonPressed) co_await engine::NextFrame{};
  // The second trigger starts the closing. Its end is awaited here, so PlayOut switches the group
  // off only afterwards.
  if (_animator) _animator->SetTrigger("Next");
  co_await WaitForAnimation(&_closeAnimationCompleted);
}

engine::Routine UIChestPlayOut::Spin(engine::Ref<ChestPerk> slot, int index, std::vector<PerkCommonData> collected) {
  auto done = [this, index] {
    if (index < static_cast<int>(_ruletteCoroutinesCompletedFlags.size())) _ruletteCoroutinesCompletedFlags[index] = true;
  };
  if (!slot) {
    done();
    co_return;
  }
  // What the slot gives; a slot the roulette left empty shows nothing.
  const std::optional<PerkCommonData> decided = slot->Upgrade();
  // With fewer than two collected items there is nothing to flick through, so the slot goes
  // straight to its result.
  if (collected.size() >= 2 && decided) {
    // A random delay of up to a quarter second keeps the slots from switching in step.
    co_await engine::WaitForSecondsRealtime{engine::Random::Range(0.0f, 0.25f)};
    PerkCommonData shown = *decided;
    int extra = 5 * index;
    while (true) {
      // The left side short-circuits, so extra counts down only after the stop signal. Slot 0 then
      // makes no further switch, slot 1 makes 5 and slot 2 makes 10; at 0.1 seconds a switch,
      // neighbours stop about half a second apart.
      const bool keepGoing = !_rulletCoroutinesSwitchFlag || extra-- > 0;
      if (!keepGoing) break;
      // Any collected item but the one on show, uniformly.
      std::vector<int> others;
      for (int i = 0; i < static_cast<int>(collected.size()); ++i) {
        if (!SameRecord(collected[i], shown)) others.push_back(i);
      }
      if (others.empty()) break;
      shown = collected[others[engine::Random::Range(0, static_cast<int>(others.size()))]];
      if (!slot) co_return;
      Display(*slot, shown);
      co_await engine::WaitForSecondsRealtime{_rouletteSwitchDuration};
    }
  }
  // Puts the decided record back before the slot reports itself done, since ResultOf takes the
  // winnings from it.
  if (slot && decided) Display(*slot, *decided);
  done();
}

// Gold is built from the current chest value, a perk brings its own set, and anything else is
// looked up by id among the configured weapons. A weapon not found there is logged and gives
// nothing.
std::shared_ptr<UpgradeInfo> UIChestPlayOut::ResultOf(const ChestPerk& slot) const {
  if (!slot.Upgrade()) return nullptr;  // a slot that gives nothing (fewer items than slots)
  const IPerkUpgradeData* data = slot.Upgrade()->UpgradeData().get();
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
