#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"

namespace engine {

ComponentRegistry<Renderer>& Renderer::Registry() {
  static ComponentRegistry<Renderer> registry;
  return registry;
}

Renderer::~Renderer() { Registry().Remove(_slot); }

void Renderer::Fields(Archive& a) { a.Field("sortingOrder", _sortingOrder); }

void Renderer::OnEnable() {
  Registry().Add(this, _slot);
  OnRendererEnable();
}

void Renderer::OnDisable() {
  Registry().Remove(_slot);
  OnRendererDisable();
  if (_visible) SetVisible(false);
}

void Renderer::SetVisible(bool visible) {
  if (visible == _visible) return;
  _visible = visible;
  SendVisibility(visible);
}

void Renderer::SendVisibility(bool visible) {
  GameObject* go = GetGameObject();
  if (!go) return;
  // By index: a callback may add components to the object.
  for (size_t i = 0; i < go->Components().size(); ++i) {
    Component* c = go->Components()[i].get();
    if (visible) {
      c->OnBecameVisible();
    } else {
      c->OnBecameInvisible();
    }
  }
}

}  // namespace engine
