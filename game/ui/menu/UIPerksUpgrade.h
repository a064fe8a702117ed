#pragma once
// The perk store: one card per global perk set of the configuration and a
// buy button at one price for whatever perk comes out, growing with every
// level bought (PerkStorePriceConfig). A purchase is a roll: a highlight
// frame hops between the cards not yet at their maximum (never the same
// card twice in a row, with the knock cue on each hop) until the roll's
// time is up; the last card it lands on gains one level, the progress is
// saved at once, the card bubbles and its description pops up. With one
// card left it is upgraded at once, without hops. The whole screen takes no
// input during a roll. Pressing a bought card shows its description.
//
// All waits run in game time (the menu is never frozen).

#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/config/GameConfig.h"
#include "game/foundation/AnimationCurve.h"
#include "game/foundation/UIScreen.h"
#include "game/ui/menu/DescriptionPopup.h"
#include "game/ui/menu/Perk.h"

class AudioManager;
class ISaveManager;
class ProgressData;
class VibrationManager;

class UIPerksUpgrade : public UIScreen {
 public:
  void Fields(engine::Archive& a) override;
  void Inject(engine::Injector& injector) override;
  void Awake() override;
  void OnDestroy() override;

  void Init(ProgressData* progress, ISaveManager* saveManager);
  void Show() override;
  void Hide() override;
  void OnDiceButtonClicked();
  void PlayClickSound();
  void PlayClickBackSound();

  // The price of the next level: BasePrice x PriceMod^(levels bought), in
  // single precision, rounded half to even.
  int32_t GetCost() const;
  int32_t GetPerkSetLevel(const PerkSetConfig& set) const;
  // One level for the card, paid at the current price; false (and nothing
  // changed) when the gold is short of it.
  bool UpgradePerk(Perk* card);
  void UpdatePlayOutButtonAccessability();

  const std::vector<Perk*>& Perks() const { return _perks; }
  Perk* SelectedPerk() const { return _selectedPerk; }
  engine::Button* PlayoutButton() const { return _playoutButton.Get(); }
  engine::Text* CostText() const { return _costText.Get(); }
  engine::RectTransform* Selector() const { return _selector.Get(); }
  DescriptionPopup* Description() const { return _description.Get(); }
  bool IsRolling() const { return _rolling; }
  float PlayOutDuration() const { return _playOutDuration; }

  // Raised after each purchase with the set and its new level.
  engine::Event<const PerkSetConfig*, int32_t> PerkSetUpgraded;
  // Raised on every hop of a roll with the card the frame lands on (the
  // bot and tests watch the roll through it).
  engine::Event<Perk*> OnHop;

 private:
  engine::Routine Roll();
  engine::Routine Selection();
  engine::Routine BubbleEffect();
  void PlaceSelector(Perk* card);

  AudioManager* _audioManager = nullptr;
  VibrationManager* _vibrationManager = nullptr;
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  engine::AssetRef<GameConfig> _gameConfig;
  ProgressData* _progress = nullptr;
  ISaveManager* _saveManager = nullptr;
  engine::AssetRef<engine::Template> _uiPerkPrefab;
  engine::Ref<engine::Transform> _content;
  std::vector<Perk*> _perks;
  engine::Ref<engine::Button> _playoutButton;
  engine::Ref<engine::Text> _costText;
  engine::Ref<engine::RectTransform> _selector;
  Perk* _selectedPerk = nullptr;
  AnimationCurve _delayCurve;
  float _playOutDuration = 1;
  AnimationCurve _bubbleCurve;
  float _bubbleDuration = 1;
  engine::Ref<DescriptionPopup> _description;
  engine::EventToken _playoutToken;
  bool _rolling = false;
};
