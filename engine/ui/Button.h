#pragma once
// A clickable control: OnClick is raised when a pointer is pressed and
// released over it while it is interactable (its own switch and every
// canvas group above it) and enabled. A disabled or non-interactable button
// ignores clicks but still catches the pointer, so nothing behind it gets them.
// A back button (`isBack`) is the one that B and Escape click while the
// pointer could reach it (UINavigation).

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> OnClick;

  void Fields(Archive& a) override;
  bool IsBack() const { return _isBack; }
  void SetIsBack(bool back) { _isBack = back; }
  void OnSubmit() override { Click(); }

  void OnPointerClick(PointerEventData& e) override;
  // Clicks it as a pointer would (keyboard, gamepad, tests): nothing happens
  // when it is not interactable or not active.
  void Click();

 private:
  bool _isBack = false;
};

}  // namespace engine
