#pragma once
// The root of a run's interface: it owns the heads-up panel, the level-up
// and gold-or-health selections, the chest screen, the defeat and victory
// screens, the on-screen joystick and the pool of floating numbers, turns
// the screens' events into its own (OnUpgrade, OnRestart, OnBackToMenu) and
// offers the run director one set of operations to update the display and
// open screens. The screens sit in the scene from the start and are hidden
// on creation; the pause button (optional) is hidden while the defeat or
// victory screen shows.
//
// The pause screen opens from the pause button, Escape, and the window
// losing focus, whenever the run is on (the hero alive, no other screen
// open). Screens stack on one canvas: only the topmost takes keys. A chest
// picked up while another chest is showing waits its turn and opens, with
// the hero's items as they then are, once the first has granted its
// winnings. While the run is frozen with no screen open (after a choice,
// waiting for the joystick) a "tap to continue" cue shows.
//
// The waits returned by the two level-up screens check their panel at once
// and then every frame whatever the time scale, so they end while the run is
// frozen; the floating numbers wait in game time and stand still then.

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/config/GameConfig.h"
#include "game/config/IUpgradeConfig.h"
#include "game/config/UpgradeInfo.h"
#include "game/progress/PerkCommonData.h"
#include "game/ui/run/UIChestPlayOut.h"
#include "game/ui/run/UIGameOverMenu.h"
#include "game/ui/run/UIMaxLevelUpgradeSelection.h"
#include "game/ui/run/UIPauseMenu.h"
#include "game/ui/run/UIPlayerPanel.h"
#include "game/ui/run/SpawnPanel.h"
#include "game/ui/run/UITextPopup.h"
#include "game/ui/run/UIUpgradeSelection.h"
#include "game/ui/run/UIVictoryMenu.h"

class IHeroStatus;
class PoolManager;

class UIGameRoot : public engine::Component {
 public:
  static constexpr int kPopUpPoolSize = 50;
  static constexpr float kPopUpShowSeconds = 1.5f;
  static constexpr float kPopUpReturnSeconds = 10.0f;

  void Fields(engine::Archive& a) override;
  // Wires the screens and hides them (see the class comment).
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  // Losing the window's focus pauses a run that is on.
  void OnApplicationFocus(bool focused) override;

  engine::Event<int, int> OnSpawn;
  engine::Event<> OnRestart;
  engine::Event<> OnBackToMenu;
  engine::Event<std::shared_ptr<IUpgradeConfig>> OnUpgrade;

  engine::FloatingJoystick* Joystick() const { return _joystick.Get(); }

  // Hands the configuration to the chest and the gold-or-health screens,
  // keeps the pool and the hero, and fills the floating numbers' pool.
  void Init(std::shared_ptr<GameConfig> gameConfig, PoolManager* pool, IHeroStatus* player);

  void SetHP(float value);
  // Text "current / max": current rounded to a whole number, max in its
  // shortest form (100, 112.5).
  void SetHP(float value, float current, float max);
  void SetXP(float value);
  // Text "current / max", both truncated to whole numbers.
  void SetXP(float value, float current, float max);
  void SetLevel(int level);
  void SetSoftMoney(int value);
  // A floating number of value (truncated; nothing for |value| < 1) near the
  // world position, in the colour; it hides after 1.5 s and returns to the
  // pool after 10 s of game time.
  void ShowDamage(const engine::Vector3& globalPosition, float value, const engine::Color& color);

  // Shows the screen; the routine ends once it has been closed.
  engine::Routine ShowUpgradePanel(const std::vector<std::shared_ptr<UpgradeInfo>>& infos);
  engine::Routine ShowMaxLevelUpgradePanel();
  // Shows the chest screen for the hero's collected items, then freezes the run.
  void ShowChestMenu(const std::vector<PerkCommonData>& collectedPerks);
  void ShowGameOverScreen(int earnedSoft, int totalSoft);
  void ShowVictoryScreen(const UIVictoryMenu::WeaponList& weapons, const UIVictoryMenu::PerkList& inGamePerks,
                         const std::shared_ptr<ArenaConfig>& arena, int earnedSoft);
  // The pause screen with the hero's perks and weapons, as the pause button
  // opens it; false (and nothing opens) while the run is not on.
  bool ShowPauseScreen();
  // The run is on: the hero alive, no screen but the heads-up panel open and
  // the pause button available (not after defeat or victory).
  bool CanPause() const;
  // Closes every screen that freezes the run (level-up choices, chests shown
  // or waiting, pause) without granting anything: the hero has died.
  void CloseRunScreens();
  // Chests picked up while one was showing, waiting their turn.
  int PendingChests() const { return static_cast<int>(_pendingChests.size()); }

  UIPlayerPanel* PlayerPanel() const { return _playerPanel.Get(); }
  UIGameOverMenu* GameOverScreen() const { return _gameOverScreen.Get(); }
  UIUpgradeSelection* UpgradeSelectionPanel() const { return _upgradeSelectionPanel.Get(); }
  UIMaxLevelUpgradeSelection* MaxLevelUpgradeSelectionPanel() const { return _maxLevelUpgradeSelectionPanel.Get(); }
  UIVictoryMenu* VictoryScreen() const { return _victoryScreen.Get(); }
  UIChestPlayOut* ChestScreen() const { return _uiGameChestScreen.Get(); }
  UIPauseMenu* PauseScreen() const { return _pauseScreen.Get(); }
  SpawnPanel* GetSpawnPanel() const { return _spawnPanel.Get(); }
  engine::GameObject* ContinueCue() const { return _continueCue.Get(); }
  engine::Button* PauseButton() const { return _pauseButton.Get(); }
  PoolManager* Pool() const { return _pool; }
  IHeroStatus* GetPlayer() const { return _player; }

 private:
  // Ends when the panel's own object is inactive (or gone).
  static engine::Routine WaitUntilClosed(engine::Ref<engine::GameObject> panel);
  void SetPauseButtonActive(bool active);
  void RaiseUpgrade(const std::shared_ptr<UpgradeInfo>& info);
  void HandleChestClosed(const std::vector<std::shared_ptr<UpgradeInfo>>& list);
  engine::Routine NextChest();
  bool AnyScreenOpen() const;

  engine::Ref<engine::FloatingJoystick> _joystick;
  engine::Ref<SpawnPanel> _spawnPanel;
  engine::Ref<UIPlayerPanel> _playerPanel;
  engine::Ref<UIGameOverMenu> _gameOverScreen;
  engine::Ref<UIUpgradeSelection> _upgradeSelectionPanel;
  engine::Ref<UIMaxLevelUpgradeSelection> _maxLevelUpgradeSelectionPanel;
  engine::Ref<UIVictoryMenu> _victoryScreen;
  engine::Ref<UIPauseMenu> _pauseScreen;
  engine::Ref<UIChestPlayOut> _uiGameChestScreen;
  engine::Ref<engine::Button> _pauseButton;
  engine::Ref<UITextPopup> _damgePopUpPrefab;
  engine::Ref<engine::Transform> _popUpsParent;
  // "Tap to continue", shown while the run waits for the joystick.
  engine::Ref<engine::GameObject> _continueCue;
  engine::EventToken _pauseToken;
  // The items each waiting chest was picked up with; it opens on the hero's
  // items as they are when its turn comes, or on these without a hero.
  std::vector<std::vector<PerkCommonData>> _pendingChests;

  PoolManager* _pool = nullptr;
  IHeroStatus* _player = nullptr;
};
