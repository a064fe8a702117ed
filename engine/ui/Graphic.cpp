/*
 * Gives each graphic a RectTransform on waking and passes its colour and raycast flag to an
 * archive; the state tint is not among the archived fields.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Archive.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* RequireRectTransform(Component* component) {
  GameObject* go = component ? component->GetGameObject() : nullptr;
  // Null, or a component without an object, has nowhere to add one.
  if (!go) return nullptr;
  if (auto* rt = go->GetComponent<RectTransform>()) return rt;
  return go->AddComponent<RectTransform>();
}

void Graphic::Fields(Archive& a) {
  a.Field("color", _color);
  a.Field("raycastTarget", _raycastTarget);
}

void Graphic::Awake() { RequireRectTransform(this); }

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

}  // namespace engine
