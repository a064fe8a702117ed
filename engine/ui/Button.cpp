/*
 * Funnels pointer clicks, submits and direct calls into Click, whose one guard decides whether
 * OnClick fires.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Fields(Archive& a) {
  Selectable::Fields(a);
  a.Field("isBack", _isBack);
}

void Button::OnPointerClick(PointerEventData& e) { Click(); }

void Button::Click() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  OnClick.Invoke();
}

}  // namespace engine
