/*
 * Enters the menu components in the engine's type registry, each under a string name, then binds
 * three animation events to methods of PreviewHero and DescriptionPopup. A repeated call does
 * nothing, because the first registered type serves as the mark that the work is done.
 */
#include "game/ui/menu/MenuRegistration.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/AnimationEvents.h"
#include "game/ui/menu/DescriptionPopup.h"
#include "game/ui/menu/Hero.h"
#include "game/ui/menu/HeroPanel.h"
#include "game/ui/menu/MainMenuSettings.h"
#include "game/ui/menu/Perk.h"
#include "game/ui/menu/PreviewHero.h"
#include "game/ui/menu/PreviewViewport.h"
#include "game/ui/menu/ShrinkToFit.h"
#include "game/ui/menu/UIHeroStore.h"
#include "game/ui/menu/UILevelButton.h"
#include "game/ui/menu/UILevelSelection.h"
#include "game/ui/menu/UIMainMenu.h"
#include "game/ui/menu/UIMenuRoot.h"
#include "game/ui/menu/UIPerksUpgrade.h"
#include "game/ui/menu/UIResourcePanel.h"

void RegisterMenuTypes() {
  auto& r = engine::TypeRegistry::Instance();
  // UIMenuRoot stands for the whole list: once it is found, the rest is skipped. It must therefore
  // stay registered here, and a type added below needs no test of its own.
  if (r.Find<UIMenuRoot>()) return;
  r.RegisterComponent<UIMenuRoot>("UIMenuRoot");
  r.RegisterComponent<UIMainMenu>("UIMainMenu");
  r.RegisterComponent<UILevelSelection>("UILevelSelection");
  r.RegisterComponent<UILevelButton>("UILevelButton");
  r.RegisterComponent<UIResourcePanel>("UIResourcePanel");
  r.RegisterComponent<MainMenuSettings>("MainMenuSettings");
  r.RegisterComponent<PreviewHero>("PreviewHero");
  r.RegisterComponent<PreviewViewport>("PreviewViewport");
  r.RegisterComponent<ShrinkToFit>("ShrinkToFit");
  r.RegisterComponent<UIHeroStore>("UIHeroStore");
  r.RegisterComponent<Hero>("Hero");
  r.RegisterComponent<HeroPanel>("HeroPanel");
  r.RegisterComponent<UIPerksUpgrade>("UIPerksUpgrade");
  r.RegisterComponent<Perk>("Perk");
  r.RegisterComponent<DescriptionPopup>("DescriptionPopup");
  // The event name is a string separate from the method pointer. Renaming the method leaves the
  // event's name as it was, and changing the string changes the name that an animation has to use.
  engine::AnimationEvents::Register<PreviewHero>("OnAnimationEnterCompleted", &PreviewHero::OnAnimationEnterCompleted);
  engine::AnimationEvents::Register<DescriptionPopup>("OnPopupAnimationCompleted",
                                                      &DescriptionPopup::OnPopupAnimationCompleted);
  engine::AnimationEvents::Register<DescriptionPopup>("OnPopdownAnimationCompleted",
                                                      &DescriptionPopup::OnPopdownAnimationCompleted);
}
