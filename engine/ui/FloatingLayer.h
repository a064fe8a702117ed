#pragma once
// A layer of the interface for a great many small things that float over
// the world (damage numbers): the layout pass lists the layer as one element
// and does not walk into it, so thousands of objects under it cost nothing
// while the interface is laid out and routes the pointer every frame. They
// are laid out only when drawn, in one walk, into the layer's one element of
// the batch, so labels that share a text page go out in one draw call.
//
// Inside, each object is placed by its placers (see UILayoutPass), then by
// its RectTransform alone (anchors, pivot, size, anchored position, rotation
// and scale within its parent's rectangle); layout groups and canvas groups
// inside have no effect, nothing inside catches the pointer, and the
// RectTransforms' Transform mirrors are not refreshed. The layer's colour tints everything in it.

#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

class FloatingLayer : public Graphic {
 public:
  FloatingLayer() { SetRaycastTarget(false); }

  void Populate(UIBatch& batch, const GraphicContext& context) override;
  bool HitTest(const Vector2&, const Rect&) const override { return false; }

  // Objects laid out by the last draw (for benchmarks and tests).
  int LastDrawnObjects() const { return _drawn; }

 private:
  struct Frame {
    Transform* transform;
    Rect parentRect;
    glm::mat4 parentMatrix;
  };
  std::vector<Frame> _stack;  // kept from draw to draw: thousands of entries
  int _drawn = 0;
};

}  // namespace engine
