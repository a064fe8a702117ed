/*
 * Connects the menu's screens in two steps. Awake subscribes to the navigation events and sets
 * which screens are visible at first; Start passes the saved progress on and links the stores'
 * events to the gold display and the main menu. After that everything is driven by events: an Open
 * method swaps the main menu for one sub-screen, and HandleBack swaps it back. Injection has to
 * come before Awake, which already reads the progress for the first gold text.
 */
#include "game/ui/menu/UIMenuRoot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "game/progress/ISaveManager.h"
#include "game/progress/ProgressData.h"
#include "game/services/IAnalyticsManager.h"
#include "game/shell/SceneLoader.h"
#include "game/ui/menu/UIHeroStore.h"
#include "game/ui/menu/UILevelSelection.h"
#include "game/ui/menu/UIMainMenu.h"
#include "game/ui/menu/UIPerksUpgrade.h"
#include "game/ui/menu/UIResourcePanel.h"

void UIMenuRoot::Fields(engine::Archive& a) {
  a.Field("_gameConfig", _gameConfig);
  a.Field("_mainMenu", _mainMenu);
  a.Field("_levelSelection", _levelSelection);
  a.Field("_heroStore", _heroStore);
  a.Field("_perksUpgrade", _perksUpgrade);
  a.Field("_resourcePanel", _resourcePanel);
}

void UIMenuRoot::Inject(engine::Injector& injector) {
  InjectDipendencies(injector.TryResolve<SceneLoader>(), injector.TryResolve<ISaveManager>(),
                     injector.TryResolve<IAnalyticsManager>(), injector.TryResolve<ProgressData>());
}

void UIMenuRoot::InjectDipendencies(SceneLoader* sceneLoader, ISaveManager* saveManager,
                                    IAnalyticsManager* analyticManager, ProgressData* progressData) {
  _sceneLoader = sceneLoader;
  _saveManager = saveManager;
  _analyticManager = analyticManager;
  _progressData = progressData;
}

void UIMenuRoot::Awake() {
  // The casts give the braced list one element type, so a single loop can serve three different
  // screen classes. An unassigned screen is skipped.
  for (UIScreen* screen : {static_cast<UIScreen*>(_levelSelection.Get()), static_cast<UIScreen*>(_heroStore.Get()),
                           static_cast<UIScreen*>(_perksUpgrade.Get())}) {
    if (screen) screen->OnBackButton.Add(this, &UIMenuRoot::HandleBack);
  }
  if (UIMainMenu* menu = _mainMenu.Get()) {
    menu->StartClicked.Add(this, &UIMenuRoot::OpenLevelSelectionScreen);
    menu->PerkClicked.Add(this, &UIMenuRoot::OpenPerkPlayoutScreen);
    menu->HeroClicked.Add(this, &UIMenuRoot::OpenHeroScreen);
  }
  // The gold is written straight to the label because the panel receives its progress only in
  // Start; until then its UpdateCurrency returns without doing anything.
  if (_resourcePanel && _progressData && _progressData->CurrentPlayer) {
    _resourcePanel->SetSoftCurrency(std::to_string(_progressData->CurrentPlayer->SoftCurrency));
  }
  if (_mainMenu) _mainMenu->Show();
  if (_resourcePanel) _resourcePanel->Show();
  if (_levelSelection) _levelSelection->Hide();
  if (_heroStore) _heroStore->Hide();
  if (_perksUpgrade) _perksUpgrade->Hide();
}

void UIMenuRoot::Start() {
  // Without progress no screen is initialised and no store event is linked, but the navigation set
  // up in Awake still works.
  if (!_progressData) {
    engine::Log::Error("UIMenuRoot: no saved progress is installed");
    return;
  }
  if (_levelSelection) _levelSelection->Init(_progressData);
  if (_resourcePanel) _resourcePanel->Init(_progressData);
  if (_perksUpgrade) {
    _perksUpgrade->Init(_progressData, _saveManager);
    // The event comes after the price has been deducted, so the panel reads the reduced gold.
    _perksUpgrade->PerkSetUpgraded.Add([this](const PerkSetConfig*, int32_t) {
      if (_resourcePanel) _resourcePanel->UpdateCurrency();
    });
  }
  if (_heroStore) {
    _heroStore->Init(_progressData, _gameConfig.Get(), _saveManager);
    _heroStore->HeroSelected.Add([this](Hero* hero) {
      if (_mainMenu) _mainMenu->OnHeroSelected(hero);
    });
    _heroStore->HeroBought.Add([this](Hero*) {
      if (_resourcePanel) _resourcePanel->UpdateCurrency();
    });
  }
}

void UIMenuRoot::OnDestroy() {
  for (UIScreen* screen : {static_cast<UIScreen*>(_levelSelection.Get()), static_cast<UIScreen*>(_heroStore.Get()),
                           static_cast<UIScreen*>(_perksUpgrade.Get())}) {
    if (screen) screen->OnBackButton.RemoveAll(this);
  }
  if (UIMainMenu* menu = _mainMenu.Get()) {
    menu->StartClicked.RemoveAll(this);
    menu->PerkClicked.RemoveAll(this);
    menu->HeroClicked.RemoveAll(this);
  }
}

// The event passes the screen that raised it, so one handler serves all three sub-screens. A null
// screen changes nothing, and the main menu stays as it was.
void UIMenuRoot::HandleBack(UIScreen* screen) {
  if (!screen) return;
  if (auto* m = _mainMenu.Get()) m->PlayClickBackSound();
  screen->Hide();
  if (_mainMenu) _mainMenu->Show();
}

// The main menu is hidden before the other screen is shown, so the two are not visible together.
void UIMenuRoot::OpenLevelSelectionScreen() {
  if (_mainMenu) _mainMenu->Hide();
  if (_levelSelection) _levelSelection->Show();
}

void UIMenuRoot::OpenHeroScreen() {
  if (_mainMenu) _mainMenu->Hide();
  if (_heroStore) _heroStore->Show();
}

void UIMenuRoot::OpenPerkPlayoutScreen() {
  if (_mainMenu) _mainMenu->Hide();
  if (_perksUpgrade) _perksUpgrade->Show();
}
