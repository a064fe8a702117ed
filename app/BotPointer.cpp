/*
 * Tests whether a button can be tapped and queues the tap as scripted finger input; Press refuses
 * whatever CanPress refuses, so callers may call it without asking first.
 */
#include "app/BotPointer.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace BotPointer {

namespace {

bool Centre(const engine::Button* button, engine::Vector2& centre) {
  const auto* rt = button->GetComponent<engine::RectTransform>();
  if (!rt) return false;
  const engine::Rect r = rt->GetWorldRect();
  centre = {r.x + r.width / 2, r.y + r.height / 2};
  // The far edges are excluded: on a screen 1280 wide a centre at x = 1279 passes and one at 1280
  // does not. An empty rectangle has nothing to tap.
  return r.width > 0 && r.height > 0 && centre.x >= 0 && centre.y >= 0 &&
         centre.x < static_cast<float>(engine::Screen::Width()) && centre.y < static_cast<float>(engine::Screen::Height());
}

}  // namespace

bool CanPress(const engine::Button* button) {
  engine::Vector2 centre;
  return button && button->GetGameObject()->IsActiveInHierarchy() && button->IsEnabled() &&
         button->IsInteractable() && Centre(button, centre);
}

bool Press(const engine::Button* button) {
  if (!CanPress(button)) return false;
  engine::Vector2 centre;
  Centre(button, centre);
  engine::Input::Script().TapScreen(centre, kFinger);
  return true;
}

}  // namespace BotPointer
