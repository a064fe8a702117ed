#pragma once
// The chest screen: draws a chest of 1, 3 or 5 slots (weights 60, 30, 10,
// fewer slots when fewer items can still be raised), decides at once what
// each slot gives - the next level of a collected perk or weapon below its
// last level, never the same item twice, weapons against perks weighted so
// that the side with fewer levels is favoured, or gold when nothing can be
// raised - shows the slots, and on the apply button (or Enter, Space or 1)
// closes and hands the won upgrades on through OnSelectedUpgrades, in slot
// order. The run is frozen meanwhile; nothing here waits in game time.
//
// This screen shows the outcome at once; the slot-machine spin of the full
// interface is not part of it.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/GameConfig.h"
#include "game/config/UpgradeInfo.h"
#include "game/foundation/UIScreen.h"
#include "game/progress/PerkCommonData.h"

class AudioManager;
class VibrationManager;

class UIChestPlayOut : public UIScreen {
 public:
  static constexpr int kKinds = 3;

  void Fields(engine::Archive& a) override;
  void Inject(engine::Injector& injector) override;
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void Init(std::shared_ptr<GameConfig> gameConfig) { _gameConfig = std::move(gameConfig); }
  // Shows the screen and decides the chest for the hero's collected items.
  void Show(const std::vector<PerkCommonData>& collectedPerks);
  using UIScreen::Show;
  void OnApplyButtonClick();

  engine::Event<std::vector<std::shared_ptr<UpgradeInfo>>> OnSelectedUpgrades;

  // The chest kind drawn last (0, 1, 2) and what each of its slots holds.
  int Kind() const { return _kind; }
  const std::vector<PerkCommonData>& Slots() const { return _slots; }

 private:
  // Slot items for one chest: gold records when nothing can be raised.
  std::vector<PerkCommonData> Decide(const std::vector<PerkCommonData>& available, int slots) const;
  std::shared_ptr<UpgradeInfo> ResultOf(const PerkCommonData& slot) const;
  PerkCommonData GoldRecord() const;
  int ChestGoldValue() const;
  void ShowSlots();

  engine::Ref<engine::Image> _chestImage;
  engine::Ref<engine::Text> _chestText;
  std::vector<std::string> _chests;        // sprite per kind
  std::vector<std::string> _chestsNames;   // name per kind
  std::vector<engine::Color> _chestTextColors;
  std::string _goldPerkSprite;
  // Slot objects, in order: each shows the item's picture on its child
  // "Icon" (or on its own Image without one) and its name on the first Text
  // among its children. Five are needed.
  std::vector<engine::Ref<engine::GameObject>> _slotObjects;
  engine::Ref<engine::Button> _applyButton;

  std::shared_ptr<GameConfig> _gameConfig;
  AudioManager* _audioManager = nullptr;
  VibrationManager* _vibrationManager = nullptr;
  engine::EventToken _applyToken;
  int _kind = 0;
  std::vector<PerkCommonData> _slots;
  bool _applied = false;
};
