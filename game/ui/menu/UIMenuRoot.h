#pragma once
// The root of the menu scene: owns the main menu, the level selection, the
// hero store, the perk store and the gold display; exactly one of the four
// screens is visible at a time and the gold display stays on. It hands the
// saved progress to the screens and connects them: the main menu's buttons
// open the sub-screens, every sub-screen's back button returns to the main
// menu, purchases in either store refresh the gold, and a hero selection
// replaces the main menu's preview.

#include "engine/assets/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/config/GameConfig.h"

class IAnalyticsManager;
class ISaveManager;
class ProgressData;
class SceneLoader;
class UIHeroStore;
class UILevelSelection;
class UIMainMenu;
class UIPerksUpgrade;
class UIResourcePanel;
class UIScreen;

class UIMenuRoot : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;
  void Inject(engine::Injector& injector) override;
  void InjectDipendencies(SceneLoader* sceneLoader, ISaveManager* saveManager, IAnalyticsManager* analyticManager,
                          ProgressData* progressData);
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void OpenLevelSelectionScreen();
  void OpenHeroScreen();
  void OpenPerkPlayoutScreen();

  UIMainMenu* MainMenu() const { return _mainMenu.Get(); }
  UILevelSelection* LevelSelection() const { return _levelSelection.Get(); }
  UIHeroStore* HeroStore() const { return _heroStore.Get(); }
  UIPerksUpgrade* PerksUpgrade() const { return _perksUpgrade.Get(); }
  UIResourcePanel* ResourcePanel() const { return _resourcePanel.Get(); }

 private:
  void HandleBack(UIScreen* screen);

  engine::AssetRef<GameConfig> _gameConfig;
  engine::Ref<UIMainMenu> _mainMenu;
  engine::Ref<UILevelSelection> _levelSelection;
  engine::Ref<UIHeroStore> _heroStore;
  engine::Ref<UIPerksUpgrade> _perksUpgrade;
  engine::Ref<UIResourcePanel> _resourcePanel;
  SceneLoader* _sceneLoader = nullptr;
  ISaveManager* _saveManager = nullptr;
  IAnalyticsManager* _analyticManager = nullptr;  // kept; the menu sends nothing
  ProgressData* _progressData = nullptr;
};
