/*
 * Routes each frame's pointers to UI handlers through a Track per pointer id, kept between frames.
 * Process refreshes the track's event data and raycast hit, lets the phase pick Press, Drag,
 * Release or Hover, then ends tracks whose id is missing from the frame. Press chooses its targets
 * with FindHandlerObject, which climbs the parents, and stores them for Drag and Release; Execute
 * then calls the matching components of one object. Hover works on the whole parent chain instead.
 */
#include "engine/ui/PointerEventRouter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// The object (hit or a parent) with the first enabled component that
// implements H.
template <class H>
GameObject* FindHandlerObject(GameObject* from) {
  for (Transform* t = from ? from->GetTransform() : nullptr; t; t = t->GetParent()) {
    GameObject* go = t->GetGameObject();
    // An inactive object is passed over but the climb goes on, since a parent can still be active.
    if (!go->IsActiveInHierarchy()) continue;
    for (const auto& c : go->Components()) {
      if (c->IsEnabled() && dynamic_cast<H*>(c.get())) return go;
    }
  }
  return nullptr;
}

// Calls every active, enabled component of go that implements H.
template <class H, class F>
void Execute(GameObject* go, F&& call) {
  if (!go || !go->IsActiveInHierarchy()) return;
  // A handler may add components; walk a copy.
  std::vector<Component*> list;
  for (const auto& c : go->Components()) list.push_back(c.get());
  for (Component* c : list) {
    // Tested just before the call, because an earlier handler in the list may have disabled this
    // component or its object.
    if (!c->IsActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<H*>(c)) call(*h);
  }
}

}  // namespace

void PointerEventRouter::Process(const std::vector<PointerState>& pointers, const Raycaster& raycast,
                                 float dragThreshold) {
  std::vector<int> seen;
  for (const PointerState& p : pointers) {
    seen.push_back(p.id);
    Track& t = _tracks[p.id];
    PointerEventData& d = t.data;
    d.pointerId = p.id;
    d.position = p.position;
    d.delta = p.delta;
    d.isTouch = p.isTouch;
    d.hitGraphic = raycast ? raycast(p.position) : nullptr;
    d.hitObject = d.hitGraphic ? d.hitGraphic->GetGameObject() : nullptr;
    switch (p.phase) {
      case PointerPhase::Began:
        if (t.down) Release(t, false);  // a press that never ended
        // Hover comes first, so a landing touch gets its enter events before the down event.
        Hover(t, d.hitObject);
        Press(t);
        break;
      case PointerPhase::Moved:
      case PointerPhase::Stationary:
        if (!p.isTouch || t.down) Hover(t, d.hitObject);
        if (t.down && p.phase == PointerPhase::Moved) Drag(t, dragThreshold);
        break;
      case PointerPhase::Ended:
      case PointerPhase::Canceled:
        // Releasing before the touch's hover is dropped puts up and click ahead of exit. A
        // canceled press gets up but no click.
        if (t.down) Release(t, p.phase == PointerPhase::Ended);
        if (p.isTouch) Hover(t, nullptr);
        break;
    }
  }
  // Pointers that vanished without ending (a device unplugged, a source that
  // lost track) end without a click; lifted touches are forgotten.
  for (auto it = _tracks.begin(); it != _tracks.end();) {
    const bool present = std::find(seen.begin(), seen.end(), it->first) != seen.end();
    if (!present) {
      // Without a press this calls no handler, as both handles are already null.
      Release(it->second, false);
      Hover(it->second, nullptr);
    }
    if (!present || (it->second.data.isTouch && !it->second.down)) {
      it = _tracks.erase(it);
    } else {
      ++it;
    }
  }
}

void PointerEventRouter::CancelAll() {
  for (auto& [id, t] : _tracks) {
    Release(t, false);
    Hover(t, nullptr);
  }
  _tracks.clear();
}

int PointerEventRouter::PressCount() const {
  int n = 0;
  for (const auto& [id, t] : _tracks) n += t.down;
  return n;
}

void PointerEventRouter::Press(Track& t) {
  PointerEventData& d = t.data;
  t.down = true;
  d.pressPosition = d.position;
  d.eligibleForClick = true;
  d.dragging = false;
  d.useDragThreshold = true;
  // An object that handles only clicks can still take the press; it just gets no down event.
  GameObject* down = FindHandlerObject<IPointerDownHandler>(d.hitObject);
  GameObject* press = down ? down : FindHandlerObject<IPointerClickHandler>(d.hitObject);
  t.press = press;
  // Looked up separately from the press, so a button can hold the press while a parent of it takes
  // the drag.
  t.drag = FindHandlerObject<IDragHandler>(d.hitObject);
  d.pointerPress = press;
  d.pointerDrag = t.drag.Get();
  // Called last, so the handler sees both targets and its change to useDragThreshold is not
  // overwritten by the reset above.
  if (down) Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
}

void PointerEventRouter::Drag(Track& t, float dragThreshold) {
  PointerEventData& d = t.data;
  GameObject* drag = t.drag.Get();
  d.pointerDrag = drag;
  d.pointerPress = t.press.Get();
  if (!drag) return;
  // The distance is measured from the press, not from the last frame: with a threshold of 10, a
  // press at (100, 100) starts dragging at (106, 108).
  if (!d.dragging && (!d.useDragThreshold || glm::length(d.position - d.pressPosition) >= dragThreshold)) {
    d.dragging = true;
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    // The drag takes the press over from another object: no click there.
    if (GameObject* press = t.press.Get(); press && press != drag) {
      // Up is sent here and the handle cleared, so Release does not send it a second time. When
      // one object is both press and drag, it keeps the press and can still be clicked.
      Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
      d.eligibleForClick = false;
      t.press = nullptr;
      d.pointerPress = nullptr;
    }
  }
  if (d.dragging) Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void PointerEventRouter::Release(Track& t, bool allowClick) {
  PointerEventData& d = t.data;
  GameObject* press = t.press.Get();
  GameObject* drag = t.drag.Get();
  d.pointerPress = press;
  d.pointerDrag = drag;
  if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  // Comparing handler objects rather than hit objects lets a press on a button's label and a
  // release on its icon count as one click.
  if (allowClick && press && d.eligibleForClick && FindHandlerObject<IPointerClickHandler>(d.hitObject) == press)
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  if (d.dragging && drag) Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  // Cleared only after the handlers ran, so they still see the press, the drag and the dragging
  // flag.
  t.down = false;
  t.press = nullptr;
  t.drag = nullptr;
  d.dragging = false;
  d.eligibleForClick = false;
  d.pointerPress = nullptr;
  d.pointerDrag = nullptr;
}

void PointerEventRouter::Hover(Track& t, GameObject* over) {
  std::vector<GameObject*> chain;
  for (Transform* tr = over ? over->GetTransform() : nullptr; tr; tr = tr->GetParent())
    chain.push_back(tr->GetGameObject());
  std::vector<GameObject*> old;
  for (const auto& r : t.hovered) {
    if (GameObject* go = r.Get()) old.push_back(go);
  }
  // The order counts too, both lists running from the innermost object to the root. Moving from A
  // to B inside one panel gives an exit for A and an enter for B, and nothing for the panel.
  if (old == chain) return;
  auto contains = [](const std::vector<GameObject*>& v, GameObject* go) {
    return std::find(v.begin(), v.end(), go) != v.end();
  };
  t.hovered.clear();
  for (GameObject* go : chain) t.hovered.emplace_back(go);
  for (GameObject* go : old) {
    if (!contains(chain, go))
      Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& h) { h.OnPointerExit(t.data); });
  }
  // Enters run from the outermost object inwards, exits above from the innermost outwards.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!contains(old, *it))
      Execute<IPointerEnterHandler>(*it, [&](IPointerEnterHandler& h) { h.OnPointerEnter(t.data); });
  }
}

}  // namespace engine
