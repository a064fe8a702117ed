/*
 * Keeps renderers in up to three lists while they are enabled and turns changes of visibility into
 * callbacks on their object. OnEnable and OnDisable maintain the lists, a slot per list recording
 * the membership. A watched renderer answers IsVisible from its stored flag; another one is
 * projected on the spot.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace engine {

ComponentRegistry<Renderer>& Renderer::Registry() {
  static ComponentRegistry<Renderer> registry;
  return registry;
}

ComponentRegistry<Renderer>& Renderer::Watched() {
  static ComponentRegistry<Renderer> registry;
  return registry;
}

ComponentRegistry<Renderer>& Renderer::Ticking() {
  static ComponentRegistry<Renderer> registry;
  return registry;
}

Renderer::~Renderer() {
  Registry().Remove(_slot);
  Watched().Remove(_watchSlot);
  Ticking().Remove(_tickSlot);
}

void Renderer::Fields(Archive& a) { a.Field("sortingOrder", _sortingOrder); }

void Renderer::OnEnable() {
  Registry().Add(this, _slot);
  if (_ticks) Ticking().Add(this, _tickSlot);
  // Comes after the registration, since RefreshWatch watches only a renderer whose _slot is set.
  RefreshWatch();
  OnRendererEnable();
}

void Renderer::OnDisable() {
  Registry().Remove(_slot);
  Ticking().Remove(_tickSlot);
  OnRendererDisable();
  // Sends OnBecameInvisible only if the renderer was in view, after its own disable hook has run.
  if (_visible) SetVisible(false);
  Watched().Remove(_watchSlot);
}

void Renderer::RefreshWatch() {
  GameObject* go = GetGameObject();
  if (_slot >= 0 && go && go->HasVisibilityListener()) {
    Watched().Add(this, _watchSlot);
  } else {
    Watched().Remove(_watchSlot);
    _visible = false;
  }
}

bool Renderer::IsVisible() {
  if (IsWatched()) return _visible;
  return _slot >= 0 && InViewOfAnyCamera();
}

bool Renderer::InViewOfAnyCamera() {
  GameObject* go = GetGameObject();
  if (!go) return false;
  const int layerBit = 1 << go->GetLayer();
  // What this Project leaves behind belongs to no pass.
  _projectedIn = 0;
  for (Camera* cam : Camera::AllCameras()) {
    // The mask is tested first, so a camera that skips this layer costs no Project: layer 3 gives
    // bit 8. The first camera that sees the renderer ends the search.
    if ((cam->GetCullingMask() & layerBit) && Project(cam->View())) return true;
  }
  return false;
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
