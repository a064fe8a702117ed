#pragma once
// Sits on the animated object of the menu's hero preview. The entry
// animation calls OnAnimationEnterCompleted (an animation event) at its
// end, which raises Entered; the main menu waits for it before it leaves.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class PreviewHero : public engine::Component {
 public:
  engine::Event<> Entered;

  void OnAnimationEnterCompleted() { Entered.Invoke(); }
};
