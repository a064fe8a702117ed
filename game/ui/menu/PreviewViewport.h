#pragma once
// Shows the menu's 3D preview (the arena's island and the hero) inside a
// rectangle of the interface: the part of the main menu that its title and
// buttons leave free, within the screen's safe area. The camera it sits on
// draws into that rectangle only (its viewport follows the rectangle's
// screen bounds each frame); another camera clears the whole screen. Its
// vertical angle of view fits the preview to the rectangle's height, and its
// least horizontal angle keeps it whole in a narrow one.

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

class PreviewViewport : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;
  void Start() override { Apply(); }
  void LateUpdate() override { Apply(); }

  // Moves the camera's viewport onto the rectangle now.
  void Apply();
  engine::RectTransform* Area() const { return _area.Get(); }

 private:
  engine::Ref<engine::RectTransform> _area;
};
