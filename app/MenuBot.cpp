/*
 * Plays the menu scene one button press at a time. Attach resets the per-visit state and
 * subscribes to the two stores' purchase events; Step then counts down _wait and hands the frame
 * to the handler of the screen that is shown. No script of steps is kept: what to buy is worked
 * out afresh from the profile's gold through NextHero, WantsHero and WantsPerk. Press only queues
 * a tap, so spending is tallied later, in the event handlers, against the _goldBefore noted ahead
 * of the press.
 */
#include "app/MenuBot.h"

#include <algorithm>

#include "app/BotPointer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/config/GameConfig.h"
#include "game/config/HeroConfig.h"
#include "game/progress/ProgressData.h"
#include "game/ui/menu/UIHeroStore.h"
#include "game/ui/menu/UILevelSelection.h"
#include "game/ui/menu/UIMainMenu.h"
#include "game/ui/menu/UIMenuRoot.h"
#include "game/ui/menu/UIPerksUpgrade.h"

namespace {

// Frames between presses: enough for the tap's down and up and for the
// screen to settle headless; slow enough to follow in a window.
constexpr int kHeadlessPause = 4;
constexpr int kWindowPause = 30;
// A visit that has pressed this much without starting gives up and starts.
constexpr int kMaxActions = 200;

}  // namespace

// Only the per-visit state is reset; the purchase totals run on across visits. The handlers added
// here capture this, so the bot must outlive the screens' events.
void MenuBot::Attach(UIMenuRoot* root, ProgressData* progress) {
  _root = root;
  _progress = progress;
  _wait = _headless ? 10 : kWindowPause * 2;  // the screens' set-up runs first
  _actions = 0;
  _started = false;
  _heroDone = false;
  if (root) {
    if (UIPerksUpgrade* perks = root->PerksUpgrade()) {
      perks->PerkSetUpgraded.Add([this](const PerkSetConfig*, int32_t) {
        ++_perkLevels;
        // The price is taken as gold before minus gold now: 500 before the press and 380 here add
        // 120. That needs the gold to be deducted before the event fires.
        if (_progress && _progress->CurrentPlayer) _goldSpent += _goldBefore - _progress->CurrentPlayer->SoftCurrency;
      });
    }
    if (UIHeroStore* heroes = root->HeroStore()) {
      heroes->HeroBought.Add([this](Hero*) {
        ++_heroes;
        if (_progress && _progress->CurrentPlayer) _goldSpent += _goldBefore - _progress->CurrentPlayer->SoftCurrency;
      });
    }
  }
}

// Only a tap that was accepted restarts the pause and counts towards kMaxActions; a refused one
// leaves both as they were, so the caller may try another button in the same frame.
bool MenuBot::Press(const engine::Button* button) {
  if (!BotPointer::Press(button)) return false;
  _wait = _headless ? kHeadlessPause : kWindowPause;
  ++_actions;
  return true;
}

bool MenuBot::NextHero(int32_t& id, int32_t& cost) const {
  const GameConfig* config = _progress ? _progress->GetGameConfig().get() : nullptr;
  if (!config || !_progress->CurrentPlayer) return false;
  const auto& owned = _progress->CurrentPlayer->BoughtedHeroes;
  bool found = false;
  for (const auto& tpl : config->Heroes()) {
    const HeroConfig* c = GameConfig::HeroConfigOf(tpl.Get());
    if (!c || std::find(owned.begin(), owned.end(), static_cast<int32_t>(c->Id())) != owned.end()) continue;
    // The found flag keeps the caller's initial cost out of the comparison, and the strict
    // less-than keeps the first of equally priced heroes.
    if (!found || c->Cost() < cost) {
      id = c->Id();
      cost = c->Cost();
      found = true;
    }
  }
  return found;
}

bool MenuBot::WantsHero() const {
  int32_t id = 0, cost = 0;
  // NextHero must come before the gold check: it returns true only when _progress and
  // CurrentPlayer are set.
  return !_heroDone && NextHero(id, cost) && _progress->CurrentPlayer->SoftCurrency >= cost;
}

bool MenuBot::WantsPerk() const {
  UIPerksUpgrade* perks = _root ? _root->PerksUpgrade() : nullptr;
  if (!perks || !_progress || !_progress->CurrentPlayer) return false;
  const bool anyLeft = std::any_of(perks->Perks().begin(), perks->Perks().end(),
                                   [](const Perk* p) { return !p->IsMaxUpgraded(); });
  int32_t id = 0, heroCost = 0;
  // With the next hero at 400 the reserve is 100, so 250 gold allows a roll costing 150 but not
  // one costing 160. Once no hero is left to buy, the reserve is 0 and all the gold may go.
  const int32_t reserve = NextHero(id, heroCost) ? heroCost / 4 : 0;
  return anyLeft && _progress->CurrentPlayer->SoftCurrency - perks->GetCost() >= reserve;
}

void MenuBot::Step() {
  UIMenuRoot* root = _root.Get();
  if (!root || _started) return;
  if (_wait > 0) {
    --_wait;
    return;
  }
  // The main menu is asked last, so a store or the level selection takes the step even if the menu
  // also reports itself shown.
  if (root->PerksUpgrade() && root->PerksUpgrade()->IsShown()) {
    StepPerkStore();
  } else if (root->HeroStore() && root->HeroStore()->IsShown()) {
    StepHeroStore();
  } else if (root->LevelSelection() && root->LevelSelection()->IsShown()) {
    StepLevelSelection();
  } else if (root->MainMenu() && root->MainMenu()->IsShown()) {
    StepMainMenu();
  }
}

void MenuBot::StepMainMenu() {
  UIMainMenu* menu = _root->MainMenu();
  if (menu->IsStarting()) return;  // the entry animation, then the load or the level selection
  if (MainMenuSettings* settings = menu->Settings(); settings && settings->IsOpen()) {
    return;  // the bot never opens it; a player's panel stays theirs
  }
  if (_actions < kMaxActions) {
    if (WantsHero() && Press(menu->HeroButton())) return;
    if (WantsPerk() && Press(menu->PerkButton())) return;
  }
  if (Press(menu->StartButton())) {
    engine::Log::Info("autoplay: pressing START");
  }
}

void MenuBot::StepHeroStore() {
  UIHeroStore* store = _root->HeroStore();
  HeroPanel* panel = store->Panel();
  if (panel && panel->IsOpen()) {
    if (BotPointer::CanPress(panel->BuyButton())) {
      // Noted before the tap is queued, because the BuyButton's effect and the HeroBought event
      // come later.
      _goldBefore = _progress->CurrentPlayer->SoftCurrency;
      Press(panel->BuyButton());
      return;
    }
    if (BotPointer::CanPress(panel->SelectButton())) {
      Press(panel->SelectButton());
      return;
    }
    // Decided before closing, so that the next step on the card list either goes for another
    // affordable hero or leaves.
    _heroDone = !WantsHero() || _actions >= kMaxActions;
    Press(panel->CloseButton());
    return;
  }
  int32_t id = 0, cost = 0;
  if (!_heroDone && _actions < kMaxActions && NextHero(id, cost) && _progress->CurrentPlayer->SoftCurrency >= cost) {
    for (Hero* card : store->Heroes()) {
      const HeroConfig* c = card->Config();
      if (c && c->Id() == id && Press(card->GetButton())) return;
    }
  }
  // Also reached when no card matches the wanted hero or its button refuses the tap; setting the
  // flag stops the main menu from sending the bot straight back here.
  _heroDone = true;
  Press(store->BackButton());
}

void MenuBot::StepPerkStore() {
  UIPerksUpgrade* store = _root->PerksUpgrade();
  if (store->IsRolling()) return;
  // Asked again for every roll, since each one changes the gold and may change the cost.
  if (_actions < kMaxActions && WantsPerk() && BotPointer::CanPress(store->PlayoutButton())) {
    _goldBefore = _progress->CurrentPlayer->SoftCurrency;
    Press(store->PlayoutButton());
    return;
  }
  Press(store->BackButton());
}

void MenuBot::StepLevelSelection() {
  UILevelSelection* selection = _root->LevelSelection();
  const auto& buttons = selection->Buttons();
  if (buttons.empty() || !_progress) return;
  const int index = _progress->GetCurrentArenaIndex();
  for (UILevelButton* b : buttons) {
    if (b->ArenaIndex() == index && Press(b->GetButton())) {
      engine::Log::Info("autoplay: choosing arena " + std::to_string(index) + " in the level selection");
      _started = true;
      return;
    }
  }
}
