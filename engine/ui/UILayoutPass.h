#pragma once
// One walk over a root canvas's tree, in drawing order (parents before
// children, siblings in order): it applies layout groups before their
// children, refreshes each RectTransform's Transform mirror, works out each
// element's matrix to the screen, combines canvas-group alpha and raycast
// blocking, and lists every enabled Graphic with what it needs to be drawn
// and hit. Inactive objects and their branches are skipped, and so are the
// branches under an enabled FloatingLayer (which lays them out as it draws).
//
// A component type may have a placer: a function the walk calls on each
// enabled component of that type as it reaches its object, before the
// object's rectangle is read, so that a thing that follows the world (a
// damage number) is placed once per walk, where it is laid out, and not by
// an update of its own every frame. A FloatingLayer calls placers too.

#include <cstdint>
#include <typeinfo>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class Component;
class Graphic;
class Transform;

struct UIElement {
  Graphic* graphic = nullptr;
  glm::mat4 toScreen{1.0f};
  Rect rect;
  float alpha = 1;             // canvas groups' alpha
  bool blocksRaycasts = true;  // canvas groups' switch
  float canvasScale = 1;
};

class UILayoutPass {
 public:
  // Appends the elements of one root canvas to out.
  static void Run(Canvas& canvas, std::vector<UIElement>& out);

  // What a component is to the pass, worked out once per concrete type.
  enum Role : uint8_t { kRect = 1, kGroup = 2, kLayout = 4, kGraphic = 8, kFloating = 16, kPlaced = 32 };
  static uint8_t RoleOf(const Component& component);

  using Placer = void (*)(Component&);
  // Gives components of the concrete type T a placer (see above).
  template <class T>
  static void SetPlacer() {
    SetPlacer(typeid(T), [](Component& c) { static_cast<T&>(c).Place(); });
  }
  static void SetPlacer(const std::type_info& type, Placer placer);
  // Calls the placers of an object's enabled components of kPlaced role.
  template <class Components>
  static void Place(const Components& components) {
    for (const auto& c : components) {
      if ((RoleOf(*c) & kPlaced) && c->IsEnabled()) PlacerOf(*c)(*c);
    }
  }
  static Placer PlacerOf(const Component& component);
  // Counts the walks (the layout pass's and the floating layers'): within
  // one walk nothing moves, so a placer may keep what it works out for all
  // its fellows (the camera's view) until the count changes.
  static uint64_t WalkSerial() { return _walkSerial; }
  static void BeginWalk() { ++_walkSerial; }

 private:
  struct Frame {
    Transform* transform;
    Rect parentRect;
    glm::mat4 parentMatrix;
    float alpha;
    bool blocks;
  };
  static inline uint64_t _walkSerial = 0;
};

}  // namespace engine
