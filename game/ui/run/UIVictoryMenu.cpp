#include "game/ui/run/UIVictoryMenu.h"

void UIVictoryMenu::Fields(engine::Archive& a) {
  UIScreen::Fields(a);
  a.Field("_cardsText", _cardsText);
  a.Field("_earnedCoins", _earnedCoins);
}

void UIVictoryMenu::Show(const WeaponList& weapons, const PerkList& inGamePerks,
                         const std::shared_ptr<ArenaConfig>& arena, int earnedSoft) {
  UIScreen::Show();
  _cards.clear();
  std::string text;
  for (const auto& w : weapons) {
    if (!w) continue;
    _cards.push_back(w->Name());
    text += "New weapon: " + w->Name() + "\n";
  }
  for (const auto& p : inGamePerks) {
    if (!p) continue;
    _cards.push_back(p->Name());
    text += "New perk: " + p->Name() + "\n";
  }
  if (arena) {
    _cards.push_back(arena->Name());
    text += "Next arena: " + arena->Name();
  }
  if (_cardsText) _cardsText->SetText(text);
  if (_earnedCoins) _earnedCoins->SetText(std::to_string(earnedSoft));
}
