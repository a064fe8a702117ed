#pragma once
// The root of a screen-space interface: everything below it is drawn over
// the world, in hierarchy order (later siblings on top), and canvases are
// drawn in ascending sorting order (equal orders in the order they were
// enabled). A root canvas covers the whole screen; its rectangle measures the
// screen divided by the scale factor of the CanvasScaler on the same object
// (1 without one), so children are laid out in canvas units. A canvas below
// another canvas is laid out and drawn as part of its root.

#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

class Canvas final : public Component {
 public:
  ~Canvas() override;
  void Fields(Archive& a) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  int GetSortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

  // No canvas above it in the hierarchy.
  bool IsRootCanvas() const;
  // Screen pixels per canvas unit.
  float GetScaleFactor() const;
  // The root rectangle's size in canvas units (screen size / scale factor).
  Vector2 GetCanvasSize() const;
  // Root rectangle space (centred on its pivot) -> screen pixels, y up.
  glm::mat4 RootMatrix() const;
  RectTransform* GetRectTransform() const;
  // Writes the root's place on screen into its Transform (position of the
  // screen's centre, scale factor), so that Transform positions below it
  // read screen pixels.
  void SyncTransform();

  // Enabled root canvases in drawing order.
  static std::vector<Canvas*> RootCanvasesInOrder();
  // Runs layout over every canvas now (layout groups, mirrors), as the frame
  // would; for code that reads positions right after building a screen.
  static void ForceUpdateCanvases();
  // The canvas an element belongs to (nearest on it or its parents).
  static Canvas* Of(const Component* element);

  uint64_t EnableSerial() const { return _enableSerial; }

 private:
  int _sortingOrder = 0;
  uint64_t _enableSerial = 0;  // order of enabling, for equal sorting orders
};

}  // namespace engine
