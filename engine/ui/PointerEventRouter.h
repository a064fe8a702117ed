#pragma once
// Turns the frame's pointer snapshots into pointer events (enter, exit,
// down, up, click, begin drag, drag, end drag) for the objects under each
// pointer, every pointer on its own so that several fingers act at once.
//
// input:  the pointers of this frame, and a raycast giving the topmost
//         raycast target under a screen point (canvas groups applied)
// state:  per pointer id, the object that took the press, the object being
//         dragged and the chain of hovered objects, held as weak handles so a
//         destroyed object simply drops out
// output: handler calls; a click goes to the pressed object only when the
//         release happens over that same object and no drag took it over

#include <functional>
#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/PointerInput.h"

namespace engine {

class PointerEventRouter {
 public:
  using Raycaster = std::function<Graphic*(const Vector2& screen)>;

  void Process(const std::vector<PointerState>& pointers, const Raycaster& raycast, float dragThreshold);
  // Ends every press and hover (up, end drag and exit events, no clicks).
  void CancelAll();

  // Pointers that hold a press now.
  int PressCount() const;

 private:
  struct Track {
    PointerEventData data;
    Ref<GameObject> press;
    Ref<GameObject> drag;
    std::vector<Ref<GameObject>> hovered;  // the hovered object and its parents
    bool down = false;
  };

  void Press(Track& t);
  void Drag(Track& t, float dragThreshold);
  void Release(Track& t, bool allowClick);
  void Hover(Track& t, GameObject* over);

  std::map<int, Track> _tracks;
};

}  // namespace engine
