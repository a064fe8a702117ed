#pragma once
// Pointer events of the interface and the interfaces that components
// implement to receive them. The UISystem sends each event to the first
// component, on the object under the pointer or one of its parents, that
// implements the matching interface (so a click on a button's label reaches
// the button). The handler interfaces are kept together here because they
// are one protocol and each is a single method.

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Graphic;

struct PointerEventData {
  int pointerId = -1;
  Vector2 position{0, 0};       // screen pixels, y up
  Vector2 delta{0, 0};          // since the previous frame
  Vector2 pressPosition{0, 0};  // where the press began
  bool isTouch = false;
  // The topmost raycast target under the pointer now, and its object.
  Graphic* hitGraphic = nullptr;
  GameObject* hitObject = nullptr;
  // The object that received the press, and the one being dragged.
  GameObject* pointerPress = nullptr;
  GameObject* pointerDrag = nullptr;
  bool dragging = false;
  // Drags begin once the pointer has moved the drag threshold away from the
  // press; a handler of OnPointerDown may clear this to begin at once.
  bool useDragThreshold = true;
  // Cleared when a drag takes the press over (no click at release then).
  bool eligibleForClick = false;
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace engine
