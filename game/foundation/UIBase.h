#pragma once
// The base of every panel of the run interface and the menus. A panel's
// shown state is nothing but the active flag of its own scene object (not
// whether its parents are active). Show and Hide always raise their event,
// also when the panel already was in that state. Delayed calls are routines
// of the panel's component that wait in game time, so they stand still while
// the game is frozen, and they are dropped when the panel's object is
// deactivated (a Hide cancels a pending HideAfter); nothing else cancels them.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class UIBase : public engine::Component {
 public:
  // Raised after the panel has been shown / hidden. Public, so that an owner
  // may subscribe, unsubscribe or replace the whole list.
  engine::Event<> OnShow;
  engine::Event<> OnHide;

  bool IsShown() const;

  virtual void Show();
  // After time seconds of game time, calls Show through the virtual slot (a
  // derived class's Show runs). Only while the panel's object is active.
  virtual void ShowAfter(float time);
  virtual void Hide();
  virtual void HideAfter(float time);

 protected:
  // Waits time seconds of game time on a routine of this component, then
  // invokes action if it is not empty.
  void ExecuteAfter(float time, std::function<void()> action);

 private:
  void SetIsShown(bool shown);
};
