#pragma once
// One walk over a root canvas's tree, in drawing order (parents before
// children, siblings in order): it applies layout groups before their
// children, refreshes each RectTransform's Transform mirror, works out each
// element's matrix to the screen, combines canvas-group alpha and raycast
// blocking, and lists every enabled Graphic with what it needs to be drawn
// and hit. Inactive objects and their branches are skipped, and so are the
// branches under an enabled FloatingLayer (which lays them out as it draws).

#include <cstdint>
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
  enum Role : uint8_t { kRect = 1, kGroup = 2, kLayout = 4, kGraphic = 8, kFloating = 16 };
  static uint8_t RoleOf(const Component& component);

 private:
  struct Frame {
    Transform* transform;
    Rect parentRect;
    glm::mat4 parentMatrix;
    float alpha;
    bool blocks;
  };
};

}  // namespace engine
