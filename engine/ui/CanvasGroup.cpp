/*
 * Folds the enabled groups on an element and its parents into one effect. Nothing is cached, so a
 * changed group shows at the next call.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void CanvasGroup::Fields(Archive& a) {
  a.Field("alpha", _alpha).Range(0.0f, 1.0f);
  a.Field("interactable", _interactable);
  a.Field("blocksRaycasts", _blocksRaycasts);
  a.Field("ignoreParentGroups", _ignoreParentGroups);
}

void CanvasGroup::SetAlpha(float a) { _alpha = std::clamp(a, 0.0f, 1.0f); }

CanvasGroup::Effect CanvasGroup::Combined(const Component* element) {
  Effect e;
  for (Transform* t = element ? element->GetTransform() : nullptr; t; t = t->GetParent()) {
    bool stop = false;
    // One object may carry several groups, and each counts: alphas 0.5 and 0.5 give 0.25.
    for (const auto& c : t->GetGameObject()->Components()) {
      auto* g = dynamic_cast<CanvasGroup*>(c.get());
      if (!g || !g->IsEnabled()) continue;
      e.alpha *= g->_alpha;
      e.interactable = e.interactable && g->_interactable;
      e.blocksRaycasts = e.blocksRaycasts && g->_blocksRaycasts;
      stop = stop || g->_ignoreParentGroups;
    }
    // Stopping waits until the object's components are all read, so their order does not matter.
    if (stop) break;
  }
  return e;
}

}  // namespace engine
