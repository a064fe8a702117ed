/*
 * Ties names to code for the run interface in two tables. The first part registers component
 * classes with the type registry, and the second registers member functions as handlers for named
 * animation events. Both must be filled before anything looks up one of these names, so the
 * function has to run ahead of that.
 */
#include "game/ui/run/RunUIRegistration.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/AnimationEvents.h"
#include "game/ui/run/BossNavigator.h"
#include "game/ui/run/BossPanel.h"
#include "game/ui/run/ChestNavigator.h"
#include "game/ui/run/ChestPerk.h"
#include "game/ui/run/HealthBar.h"
#include "game/ui/run/OverallCard.h"
#include "game/ui/run/PerkInfo.h"
#include "game/ui/run/PerksDescription.h"
#include "game/ui/run/PerksGroup.h"
#include "game/ui/run/PortraitLayout.h"
#include "game/ui/run/SpawnPanel.h"
#include "game/ui/run/UIChestPlayOut.h"
#include "game/ui/run/UIGameOverMenu.h"
#include "game/ui/run/UIGameRoot.h"
#include "game/ui/run/UIMaxLevelUpgradeSelection.h"
#include "game/ui/run/UIPauseMenu.h"
#include "game/ui/run/UIPerkUpgradeButton.h"
#include "game/ui/run/UIPlayerPanel.h"
#include "game/ui/run/UITextPopup.h"
#include "game/ui/run/UIUpgradeSelection.h"
#include "game/ui/run/UIVictoryMenu.h"

// A new component of this folder needs its line here as well as its include above. ColorGradient
// and OffScreenArrow have none because they are not components: the first is loaded as a field of
// HealthBar, the second is a set of static functions.
void RegisterRunUITypes() {
  auto& r = engine::TypeRegistry::Instance();
  // Each string repeats its class name. It is separate text, though, so renaming a class in code
  // leaves the registered name as it was.
  r.RegisterComponent<UIGameRoot>("UIGameRoot");
  r.RegisterComponent<UIPlayerPanel>("UIPlayerPanel");
  r.RegisterComponent<UITextPopup>("UITextPopup");
  r.RegisterComponent<SpawnPanel>("SpawnPanel");
  r.RegisterComponent<HealthBar>("HealthBar");
  r.RegisterComponent<BossPanel>("BossPanel");
  r.RegisterComponent<ChestNavigator>("ChestNavigator");
  r.RegisterComponent<BossNavigator>("BossNavigator");
  r.RegisterComponent<UIPerkUpgradeButton>("UIPerkUpgradeButton");
  r.RegisterComponent<UIUpgradeSelection>("UIUpgradeSelection");
  r.RegisterComponent<UIMaxLevelUpgradeSelection>("UIMaxLevelUpgradeSelection");
  r.RegisterComponent<PerkInfo>("PerkInfo");
  r.RegisterComponent<PerksDescription>("PerksDescription");
  r.RegisterComponent<ChestPerk>("ChestPerk");
  r.RegisterComponent<PerksGroup>("PerksGroup");
  r.RegisterComponent<UIChestPlayOut>("UIChestPlayOut");
  r.RegisterComponent<UIPauseMenu>("UIPauseMenu");
  r.RegisterComponent<UIGameOverMenu>("UIGameOverMenu");
  r.RegisterComponent<UIVictoryMenu>("UIVictoryMenu");
  r.RegisterComponent<OverallCard>("OverallCard");
  r.RegisterComponent<PortraitLayout>("PortraitLayout");

  using engine::AnimationEvents;
  // The same event name is registered for two classes, each with its own handler, so the class is
  // part of what tells the entries apart.
  AnimationEvents::Register<UIUpgradeSelection>("OnAnimatorHideAnimationCompleted",
                                                &UIUpgradeSelection::OnAnimatorHideAnimationCompleted);
  AnimationEvents::Register<UIMaxLevelUpgradeSelection>("OnAnimatorHideAnimationCompleted",
                                                        &UIMaxLevelUpgradeSelection::OnAnimatorHideAnimationCompleted);
  // ShowSequence waits without a time limit for the flags these two handlers set. Without the
  // entries, a bubble with an animator controller would stay in its opening or closing wait until
  // stopped.
  AnimationEvents::Register<PerksDescription>("OnPopupAnimationCompleted", &PerksDescription::OnPopupAnimationCompleted);
  AnimationEvents::Register<PerksDescription>("OnPopdownAnimationCompleted",
                                              &PerksDescription::OnPopdownAnimationCompleted);
  // UIChestPlayOut has four handlers in this list: the open and close completions here and two
  // sound events at the end.
  AnimationEvents::Register<UIChestPlayOut>("OnAnimatorOpenAnimationCompleted",
                                            &UIChestPlayOut::OnAnimatorOpenAnimationCompleted);
  AnimationEvents::Register<UIChestPlayOut>("OnAnimatorCloseAnimationCompleted",
                                            &UIChestPlayOut::OnAnimatorCloseAnimationCompleted);
  AnimationEvents::Register<UIVictoryMenu>("OnAnimationHideCardCompleted", &UIVictoryMenu::OnAnimationHideCardCompleted);
  AnimationEvents::Register<UIVictoryMenu>("OnAnimationShowCardDropped", &UIVictoryMenu::OnAnimationShowCardDropped);
  AnimationEvents::Register<UIChestPlayOut>("OnAnimatorChestSound", &UIChestPlayOut::OnAnimatorChestSound);
  AnimationEvents::Register<UIChestPlayOut>("OnAnimatorCompleteSound", &UIChestPlayOut::OnAnimatorCompleteSound);
}
