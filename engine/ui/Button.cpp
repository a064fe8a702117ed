#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& e) { Click(); }

void Button::Click() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  OnClick.Invoke();
}

}  // namespace engine
