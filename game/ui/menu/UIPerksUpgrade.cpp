/*
 * Sells perk levels through a timed random roll. Init builds the cards, and the buy button leads
 * through OnDiceButtonClicked to the Roll coroutine, which awaits Selection, pays through
 * UpgradePerk, saves, and then awaits BubbleEffect. The routines hand the winner on through
 * _selectedPerk, while _rolling keeps a second roll from starting. Price and button state are
 * worked out again from the profile after each purchase and on each Show, so neither is stored
 * here.
 */
#include "game/ui/menu/UIPerksUpgrade.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Saturating.h"
#include "engine/core/Time.h"
#include "game/progress/ISaveManager.h"
#include "game/progress/ProgressData.h"
#include "game/services/AudioManager.h"
#include "game/services/VibrationManager.h"

namespace {

// Equal within one millionth of the larger magnitude (or a few float steps near 0).
bool Approximately(float a, float b) {
  // Compared with 1 the tolerance is 1e-6: 0.9999995 counts as equal, 0.99999 does not. The
  // comparison is strict, and the second term keeps the tolerance above zero when both values are
  // 0.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-07f * 8);
}

}  // namespace

void UIPerksUpgrade::Fields(engine::Archive& a) {
  UIScreen::Fields(a);
  a.Field("_canvasGroup", _canvasGroup);
  a.Field("_gameConfig", _gameConfig);
  a.Field("_uiPerkPrefab", _uiPerkPrefab);
  a.Field("_content", _content);
  a.Field("_playoutButton", _playoutButton);
  a.Field("_costText", _costText);
  a.Field("_selector", _selector);
  a.Field("_delayCurve", _delayCurve);
  // Selection divides by this duration, so zero has to stay outside the range.
  a.Field("_playOutDuration", _playOutDuration).Range(1.0f, 5.0f);
  a.Field("_bubbleCurve", _bubbleCurve);
  // Zero is allowed here; BubbleEffect then goes straight to the curve's value at 1.
  a.Field("_bubbleDuration", _bubbleDuration).Range(0.0f, 2.0f);
  a.Field("_description", _description);
  if (a.IsLoading() && _delayCurve.Empty()) a.Error("_delayCurve", "has no keys, so a roll would never pause between hops");
}

void UIPerksUpgrade::Inject(engine::Injector& injector) {
  _audioManager = injector.TryResolve<AudioManager>();
  _vibrationManager = injector.TryResolve<VibrationManager>();
}

void UIPerksUpgrade::Awake() {
  UIScreen::Awake();
  if (auto* b = _playoutButton.Get()) _playoutToken = b->OnClick.Add([this] { OnDiceButtonClicked(); });
}

void UIPerksUpgrade::OnDestroy() {
  UIScreen::OnDestroy();
  if (auto* b = _playoutButton.Get(); b && _playoutToken) b->OnClick.Remove(_playoutToken);
  _playoutToken = {};
}

// Meant to be called once, since each call adds a card per perk set and keeps those already in
// _perks. If something required is absent no cards are made, and the button then stays off because
// no card is left to upgrade.
void UIPerksUpgrade::Init(ProgressData* progress, ISaveManager* saveManager) {
  _progress = progress;
  _saveManager = saveManager;
  const Perk* prefab = _uiPerkPrefab ? _uiPerkPrefab->Get<Perk>() : nullptr;
  if (!prefab || !_gameConfig || !_progress) {
    engine::Log::Error("UIPerksUpgrade: no perk card template, game configuration or progress");
    return;
  }
  for (const auto& set : _gameConfig->GlobalPerksSets()) {
    Perk* card = Perk::Factory::Create(prefab, set, *_progress);
    if (!card) continue;
    if (auto* rt = card->GetComponent<engine::RectTransform>()) {
      rt->SetParent(_content.Get(), false);
    } else {
      card->GetTransform()->SetParent(_content.Get(), false);
    }
    card->Clicked.Add([this](Perk* c) {
      PlayClickSound();
      if (_description) _description->Show(c->GetComponent<engine::RectTransform>(), c->Description());
    });
    _perks.push_back(card);
  }
  UpdatePlayOutButtonAccessability();
}

void UIPerksUpgrade::Show() {
  UIScreen::Show();
  // The gold may have changed while this screen was hidden, for instance through a purchase in the
  // hero store, so the button is checked again.
  UpdatePlayOutButtonAccessability();
}

void UIPerksUpgrade::Hide() {
  UIScreen::Hide();
  if (DescriptionPopup* bubble = _description.Get()) {
    // A description left open is shrunk to nothing, so that it is not still standing there when
    // the store is shown again.
    bubble->GetTransform()->SetLocalScale({0, 0, 0});
    bubble->RebindAnimator();
  }
}

// Depends on the number of levels bought over all perks, not on one card's level. Without a
// profile the count is 0, and without a price asset a default-constructed price configuration
// supplies the numbers.
int32_t UIPerksUpgrade::GetCost() const {
  const PerkStorePriceConfig* price = _gameConfig ? _gameConfig->PerkStorePriceConfig().Get() : nullptr;
  const int32_t count = _progress && _progress->CurrentPlayer ? _progress->CurrentPlayer->PerksUpgradesCount : 0;
  return price ? price->GetPrice(count) : PerkStorePriceConfig().GetPrice(count);
}

int32_t UIPerksUpgrade::GetPerkSetLevel(const PerkSetConfig& set) const {
  return _progress && _progress->CurrentPlayer ? _progress->CurrentPlayer->GetGlobalPerkLevel(set) : 0;
}

void UIPerksUpgrade::UpdatePlayOutButtonAccessability() {
  const int32_t cost = GetCost();
  // With no cards this is false, so an empty store cannot start a roll from its button.
  const bool anyLeft = std::any_of(_perks.begin(), _perks.end(), [](const Perk* p) { return !p->IsMaxUpgraded(); });
  // Gold equal to the price is enough, matching the check in UpgradePerk.
  const bool enough = _progress && _progress->CurrentPlayer && _progress->CurrentPlayer->SoftCurrency >= cost;
  if (_playoutButton) _playoutButton->SetInteractable(anyLeft && enough);
  if (_costText) _costText->SetText(std::to_string(cost));
}

// Does not check the card's maximum level; Selection offers only cards below it, and another
// caller has to do the same.
bool UIPerksUpgrade::UpgradePerk(Perk* card) {
  if (!card || !card->PerkSetConfig() || !_progress || !_progress->CurrentPlayer) return false;
  PlayerData& player = *_progress->CurrentPlayer;
  const PerkSetConfig& set = *card->PerkSetConfig();
  // The price must be read before PerksUpgradesCount rises, because GetCost would then return the
  // price of the following level.
  const int32_t cost = GetCost();
  // The buy button is the guard a player meets; a purchase that slips past
  // it with gold short of the price takes nothing and gives nothing.
  if (player.SoftCurrency < cost) {
    engine::Log::Info("perk store: a level costs " + std::to_string(cost) + " and there is only " +
                      std::to_string(player.SoftCurrency) + " gold; nothing is bought");
    return false;
  }
  const int32_t level = engine::SaturatingAdd(player.GetGlobalPerkLevel(set), 1);
  player.GlobalPerksLevels[set.Id()] = level;
  card->UpdateDataByLevel(level);
  // The cost is widened to 64 bits before the minus sign, so the negation itself cannot overflow.
  // With 120 gold and a price of 50, 70 remain.
  player.SoftCurrency = engine::SaturatingAdd(player.SoftCurrency, -static_cast<int64_t>(cost));
  player.PerksUpgradesCount = engine::SaturatingAdd(player.PerksUpgradesCount, 1);
  // Runs after gold and count have changed, so the button and the price text already describe the
  // next purchase. The event follows last, and its listeners see the finished state.
  UpdatePlayOutButtonAccessability();
  PerkSetUpgraded.Invoke(&set, level);
  return true;
}

void UIPerksUpgrade::OnDiceButtonClicked() {
  if (_rolling || !GetGameObject()->IsActiveInHierarchy()) return;
  StartCoroutine(Roll());
}

// The frame becomes a child of the card and so moves with it; as last sibling it comes after the
// card's other children.
void UIPerksUpgrade::PlaceSelector(Perk* card) {
  if (!card || !_selector) return;
  _selector->SetParent(card->GetTransform(), false);
  _selector->GetTransform()->SetAsLastSibling();
}

engine::Routine UIPerksUpgrade::Roll() {
  _rolling = true;
  if (_canvasGroup) _canvasGroup->SetInteractable(false);
  if (_selector) _selector->GetGameObject()->SetActive(true);
  // Clears the winner of the previous roll. If Selection finds no candidate, this stays null and
  // nothing is bought.
  _selectedPerk = nullptr;
  co_await Selection();
  if (_selectedPerk && UpgradePerk(_selectedPerk)) {
    // Saved before the animation, so leaving the game during the bubble does not lose the
    // purchase.
    if (_saveManager) _saveManager->Save();
    co_await BubbleEffect();
    if (_description) {
      _description->Show(_selectedPerk->GetComponent<engine::RectTransform>(), _selectedPerk->Description());
    }
  }
  if (_selector) {
    _selector->GetGameObject()->SetActive(false);
    // Takes the frame back from the card it landed on, so that between rolls it belongs to the
    // screen again.
    _selector->SetParent(GetTransform(), false);
  }
  if (_canvasGroup) _canvasGroup->SetInteractable(true);
  _rolling = false;
}

engine::Routine UIPerksUpgrade::Selection() {
  const double start = engine::Time::GameTimeDouble();
  std::vector<Perk*> allowed;
  for (Perk* p : _perks) {
    if (!p->IsMaxUpgraded()) allowed.push_back(p);
  }
  if (allowed.empty()) co_return;
  // A single candidate has to be handled here: the loop below leaves out the previous card, so its
  // second hop would have nothing to choose from.
  if (allowed.size() == 1) {
    _selectedPerk = allowed.front();
    PlaceSelector(_selectedPerk);
    co_return;
  }
  Perk* previous = nullptr;
  while (true) {
    // Rebuilt for each hop without the card just left. With three candidates the first hop chooses
    // among three and later ones between two.
    std::vector<Perk*> choices;
    for (Perk* p : allowed) {
      if (p != previous) choices.push_back(p);
    }
    Perk* picked = choices[engine::Random::Range(0, static_cast<int>(choices.size()))];
    previous = picked;
    PlaceSelector(picked);
    OnHop.Invoke(picked);
    if (_audioManager) _audioManager->PlayKnock();
    if (_vibrationManager) _vibrationManager->VibrateLow();
    // Progress is measured at the hop, before its pause. With a duration of 2 seconds, a hop at
    // 1.9 gives 0.95 and the roll goes on; if the pause is 0.3, the next hop at 2.2 is clamped to
    // 1 and becomes the last.
    const float p = std::clamp(
        static_cast<float>((engine::Time::GameTimeDouble() - start) / static_cast<double>(_playOutDuration)), 0.0f,
        1.0f);
    co_await engine::WaitForSeconds{_delayCurve.Evaluate(p)};
    // Tests the progress from before the pause, so the winning card is also held for its full
    // delay. A roll therefore lasts somewhat longer than _playOutDuration.
    if (Approximately(p, 1.0f)) {
      _selectedPerk = picked;
      if (_audioManager) _audioManager->PlayBigBuy();
      if (_vibrationManager) _vibrationManager->VibrateLow();
      co_return;
    }
  }
}

engine::Routine UIPerksUpgrade::BubbleEffect() {
  const double start = engine::Time::GameTimeDouble();
  Perk* card = _selectedPerk;
  while (true) {
    const float t = static_cast<float>(engine::Time::GameTimeDouble() - start);
    // The scale is set before the time check, so the last pass leaves the card at the curve's
    // value for its end or slightly beyond: at 0.51 of 0.5 seconds the curve is read at 1.02.
    const float s = _bubbleCurve.Evaluate(_bubbleDuration > 0 ? t / _bubbleDuration : 1.0f);
    if (card) card->GetTransform()->SetLocalScale({s, s, s});
    if (t >= _bubbleDuration) co_return;
    co_await engine::NextFrame{};
  }
}

void UIPerksUpgrade::PlayClickSound() {
  if (_audioManager) _audioManager->PlayClick();
}

void UIPerksUpgrade::PlayClickBackSound() {
  if (_audioManager) _audioManager->PlayClickBack();
}
