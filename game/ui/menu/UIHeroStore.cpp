/*
 * Fills the store with hero cards and links them to the detail panel. Init creates a card for each
 * configured hero, places the selection frame and then initialises the panel and subscribes to it.
 * A card's press plays a click and opens the panel on that card; the panel's bought and selected
 * events come back here, where a sound or the frame is handled before the store raises its own
 * event.
 */
#include "game/ui/menu/UIHeroStore.h"

#include "engine/core/GameObject.h"
#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "game/config/GameConfig.h"
#include "game/config/HeroConfig.h"
#include "game/progress/ProgressData.h"
#include "game/services/AudioManager.h"
#include "game/ui/menu/MenuHeroes.h"

void UIHeroStore::Fields(engine::Archive& a) {
  UIScreen::Fields(a);
  a.Field("_heroPrefab", _heroPrefab);
  a.Field("_content", _content);
  a.Field("_heroPanel", _heroPanel);
  a.Field("_selector", _selector);
}

void UIHeroStore::Inject(engine::Injector& injector) { _audioManager = injector.TryResolve<AudioManager>(); }

void UIHeroStore::OnDestroy() {
  UIScreen::OnDestroy();
  if (HeroPanel* panel = _heroPanel.Get()) {
    // Matches the Add(this, ...) calls in Init. The panel is a separate object, and handlers left
    // on it could call into a destroyed store.
    panel->HeroBought.RemoveAll(this);
    panel->HeroSelected.RemoveAll(this);
  }
}

void UIHeroStore::Init(ProgressData* progressData, GameConfig* gameConfig, ISaveManager* saveManager) {
  _progress = progressData;
  _gameConfig = gameConfig;
  const Hero* prefab = _heroPrefab ? _heroPrefab->Get<Hero>() : nullptr;
  if (!prefab || !_gameConfig) {
    engine::Log::Error("UIHeroStore: no hero card template or game configuration");
    // Leaving here also skips the panel's Init and its subscriptions, so the store stays without
    // cards or purchase handling.
    return;
  }
  for (const auto& tpl : _gameConfig->Heroes()) {
    Hero* card = Hero::Factory::Create(prefab, tpl);
    // A skipped card makes _heroes shorter than the configuration's list, so positions in the two
    // need not agree afterwards.
    if (!card) continue;
    if (auto* rt = card->GetComponent<engine::RectTransform>()) {
      rt->SetParent(_content ? _content->GetTransform() : nullptr, false);
    } else {
      card->GetTransform()->SetParent(_content ? _content->GetTransform() : nullptr, false);
    }
    card->Clicked.Add([this](Hero* c) {
      PlayClickSound();
      if (_heroPanel) _heroPanel->Open(c);
    });
    _heroes.push_back(card);
  }
  // The frame sits on the selected hero's card; a selection that names no
  // configured hero puts it on the first card, the hero the menu shows.
  if (_progress && _progress->CurrentPlayer && !_heroes.empty()) {
    const size_t index = MenuHeroes::SelectedIndex(*_gameConfig, *_progress->CurrentPlayer, false);
    // The index comes from the configuration's list and _heroes may be shorter. With four heroes
    // but three cards, index 3 is cut to 2, which keeps the access in range.
    PlaceSelector(_heroes[std::min(index, _heroes.size() - 1)]);
  }
  if (HeroPanel* panel = _heroPanel.Get()) {
    panel->Init(progressData, saveManager);
    panel->HeroBought.Add(this, &UIHeroStore::HeroPanel_HeroBought);
    panel->HeroSelected.Add(this, &UIHeroStore::HeroPanel_HeroSelected);
  }
}

void UIHeroStore::PlaceSelector(Hero* card) {
  if (!card || !_selector) return;
  _selector->SetParent(card->GetTransform(), false);
  // Being the last child puts the frame after the card's own parts in sibling order.
  _selector->GetTransform()->SetAsLastSibling();
}

void UIHeroStore::HeroPanel_HeroBought(Hero* hero) {
  PlayBigBuySound();
  HeroBought.Invoke(hero);
}

void UIHeroStore::HeroPanel_HeroSelected(Hero* hero) {
  PlaceSelector(hero);
  HeroSelected.Invoke(hero);
}

void UIHeroStore::PlayClickSound() {
  if (_audioManager) _audioManager->PlayClick();
}
void UIHeroStore::PlayClickBackSound() {
  if (_audioManager) _audioManager->PlayClickBack();
}
void UIHeroStore::PlayBigBuySound() {
  if (_audioManager) _audioManager->PlayBigBuy();
}
