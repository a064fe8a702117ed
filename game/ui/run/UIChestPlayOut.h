#pragma once
// The chest screen. Shown for the hero's collected perks and weapons, it
// draws a chest of 1, 3 or 5 slots (weights 60, 30, 10; fewer slots when
// fewer items can still be raised), decides at once what each slot gives -
// the next level of an item below its last level, never one item twice,
// weapons against perks weighted so that the side with fewer levels is
// favoured, or gold when nothing can be raised - and then plays the
// roulette: every slot flicks through the hero's items for
// _rouletteDuration seconds, then the slots stop one after another on what
// they give. After the apply button (or Enter, Space or 1 while this screen
// is on top) and the closing animation, the won upgrades go out through
// OnSelectedUpgrades, in slot order, once per chest.
//
// The run is frozen meanwhile: every wait counts real time or frames. The
// chest animation ("Next" advances it) reports the end of its opening and
// closing and plays the chest and bonus cues through animation events;
// without an animator controller the screen acts as if each animation had
// ended at once, and a callback that never comes is given up after
// kAnimationTimeout seconds, so a broken animation cannot hold the run.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/GameConfig.h"
#include "game/config/UpgradeInfo.h"
#include "game/foundation/UIScreen.h"
#include "game/progress/PerkCommonData.h"
#include "game/ui/run/PerksGroup.h"

class AudioManager;
class VibrationManager;

class UIChestPlayOut : public UIScreen {
 public:
  static constexpr int kKinds = 3;
  static constexpr float kAnimationTimeout = 4.0f;  // real seconds

  void Fields(engine::Archive& a) override;
  void Inject(engine::Injector& injector) override;
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void Init(std::shared_ptr<GameConfig> gameConfig) { _gameConfig = std::move(gameConfig); }
  // Shows the screen and starts the play-out for the hero's collected items.
  void Show(const std::vector<PerkCommonData>& collectedPerks);
  using UIScreen::Show;
  void OnApplyButtonClick() { _applyButtonPressed = true; }

  // Animation events of the chest animation.
  void OnAnimatorOpenAnimationCompleted() { _openAnimationCompleted = true; }
  void OnAnimatorCloseAnimationCompleted() { _closeAnimationCompleted = true; }
  void OnAnimatorChestSound();
  void OnAnimatorCompleteSound();

  engine::Event<std::vector<std::shared_ptr<UpgradeInfo>>> OnSelectedUpgrades;

  // The chest kind drawn last (0, 1, 2), its slot group, and whether every
  // slot has stopped on what it gives.
  int Kind() const { return _kind; }
  PerksGroup* Group(int kind) const;
  bool SlotsStopped() const;
  // What each slot of the drawn kind shows now, in order.
  std::vector<std::string> ShownNames() const;

 private:
  engine::Routine PlayOut(std::vector<PerkCommonData> collected);
  engine::Routine Roulette(PerksGroup* group, std::vector<PerkCommonData> collected,
                           std::vector<PerkCommonData> available);
  engine::Routine Spin(engine::Ref<ChestPerk> slot, int index, std::vector<PerkCommonData> collected);
  // Waits until flag is set, or at once without an animator controller.
  engine::Routine WaitForAnimation(const bool* flag);
  // Decides every slot of the group (see the class comment).
  void Decide(PerksGroup& group, std::vector<PerkCommonData> available);
  std::shared_ptr<UpgradeInfo> ResultOf(const ChestPerk& slot) const;
  PerkCommonData GoldRecord() const;
  int ChestGoldValue() const;
  void Display(ChestPerk& slot, const PerkCommonData& record) const;
  bool HasAnimation() const { return _animator && _animator->GetController(); }

  AudioManager* _audioManager = nullptr;
  VibrationManager* _vibrationManager = nullptr;
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  engine::Ref<engine::Animator> _animator;
  engine::Ref<engine::Image> _chestImage;
  engine::Ref<engine::Text> _chestText;
  std::vector<engine::Ref<PerksGroup>> _groups;  // one per kind
  std::vector<std::string> _chests;              // sprite per kind
  std::vector<std::string> _chestsNames;         // name per kind
  std::vector<engine::Color> _chestTextColors;
  std::string _goldPerkSprite;
  engine::Ref<engine::Button> _applyButton;
  bool _openAnimationCompleted = false;
  bool _closeAnimationCompleted = false;
  bool _rulletCoroutinesSwitchFlag = false;
  std::vector<bool> _ruletteCoroutinesCompletedFlags;
  bool _applyButtonPressed = false;
  float _rouletteDuration = 1;
  float _rouletteSwitchDuration = 0.1f;
  std::shared_ptr<GameConfig> _gameConfig;

  engine::EventToken _applyToken;
  int _kind = 0;
  bool _spinning = false;  // between the start of the spins and the last stop
};
