#include "game/ui/run/RunUIRegistration.h"

#include "engine/core/TypeRegistry.h"
#include "game/ui/run/UIChestPlayOut.h"
#include "game/ui/run/UIGameOverMenu.h"
#include "game/ui/run/UIGameRoot.h"
#include "game/ui/run/UIMaxLevelUpgradeSelection.h"
#include "game/ui/run/UIPerkUpgradeButton.h"
#include "game/ui/run/UIPlayerPanel.h"
#include "game/ui/run/UITextPopup.h"
#include "game/ui/run/UIUpgradeSelection.h"
#include "game/ui/run/UIVictoryMenu.h"

void RegisterRunUITypes() {
  auto& r = engine::TypeRegistry::Instance();
  r.RegisterComponent<UIGameRoot>("UIGameRoot");
  r.RegisterComponent<UIPlayerPanel>("UIPlayerPanel");
  r.RegisterComponent<UITextPopup>("UITextPopup");
  r.RegisterComponent<UIPerkUpgradeButton>("UIPerkUpgradeButton");
  r.RegisterComponent<UIUpgradeSelection>("UIUpgradeSelection");
  r.RegisterComponent<UIMaxLevelUpgradeSelection>("UIMaxLevelUpgradeSelection");
  r.RegisterComponent<UIChestPlayOut>("UIChestPlayOut");
  r.RegisterComponent<UIGameOverMenu>("UIGameOverMenu");
  r.RegisterComponent<UIVictoryMenu>("UIVictoryMenu");
}
