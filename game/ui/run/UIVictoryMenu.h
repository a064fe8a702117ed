#pragma once
// The victory screen: what the next arena brings - the weapons and perks it
// unlocks and the arena itself, listed by name - and the gold earned in the
// run; its back button leads to the menu (OnBackButton of the screen). The
// one-card-after-another presentation of the full interface is not part of
// this screen.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/config/ArenaConfig.h"
#include "game/config/PerkSetConfig.h"
#include "game/config/WeaponSetConfig.h"
#include "game/foundation/UIScreen.h"

class UIVictoryMenu : public UIScreen {
 public:
  using WeaponList = std::vector<std::shared_ptr<WeaponSetConfig>>;
  using PerkList = std::vector<std::shared_ptr<PerkSetConfig>>;

  void Fields(engine::Archive& a) override;

  void Show(const WeaponList& weapons, const PerkList& inGamePerks, const std::shared_ptr<ArenaConfig>& arena,
            int earnedSoft);
  using UIScreen::Show;

  // The titles of the cards, in the order they are listed: weapons, perks,
  // then the arena.
  const std::vector<std::string>& Cards() const { return _cards; }
  std::string EarnedText() const { return _earnedCoins ? _earnedCoins->GetText() : ""; }

 private:
  engine::Ref<engine::Text> _cardsText;
  engine::Ref<engine::Text> _earnedCoins;
  std::vector<std::string> _cards;
};
