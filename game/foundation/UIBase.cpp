/*
 * Switches a panel through its object's active flag and then raises the matching event, either at
 * once or from a routine after a wait.
 */
#include "game/foundation/UIBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace {

// Both parameters are taken by value, so they live in the coroutine's frame after the caller has
// returned.
engine::Routine WaitThen(float time, std::function<void()> action) {
  co_await engine::WaitForSeconds{time};
  if (action) action();
}

}  // namespace

bool UIBase::IsShown() const { return GetGameObject() && GetGameObject()->IsActiveSelf(); }

void UIBase::SetIsShown(bool shown) {
  if (GetGameObject()) GetGameObject()->SetActive(shown);
}

void UIBase::Show() {
  SetIsShown(true);
  OnShow.Invoke();
}

void UIBase::Hide() {
  SetIsShown(false);
  OnHide.Invoke();
}

void UIBase::ShowAfter(float time) {
  ExecuteAfter(time, [this] { Show(); });
}

void UIBase::HideAfter(float time) {
  ExecuteAfter(time, [this] { Hide(); });
}

void UIBase::ExecuteAfter(float time, std::function<void()> action) {
  // The engine refuses (and reports) a routine on an inactive object.
  StartCoroutine(WaitThen(time, std::move(action)));
}
