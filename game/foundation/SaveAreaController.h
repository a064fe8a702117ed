#pragma once
// Fits an interface rectangle to the device's safe area (the part of the
// screen that notches and rounded corners leave free), once, before its
// first frame; later changes of orientation or safe area are not followed.
//   Fit:      the anchors become the safe area in fractions of the screen;
//             the offsets stay. With a _minSize (canvas units, 0 for none)
//             the rectangle's contents keep at least that room: when the
//             safe area is smaller, the rectangle is laid out at that size
//             and scaled down uniformly to fit the safe area (centred), so a
//             screen made for the whole height still fits under a notch and
//             above a home bar. The rectangle is then expected to be a child
//             of the canvas spanning it, with its pivot at its centre.
//             A _backdrop (a child stretched over this rectangle) is made to
//             reach the whole screen, so a screen's dimming covers the notch.
//   Envelope: the rectangle reaches beyond its anchors by the unsafe margin
//             on each side, in canvas units (pixels / the canvas scale factor
//             of the scaler on it or its parents); the anchors stay.

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

class SaveAreaController : public engine::Component {
 public:
  enum class Mode { Fit = 0, Envelope = 1 };

  void Fields(engine::Archive& a) override;
  void Start() override;

  Mode GetMode() const { return _mode; }
  void SetMode(Mode mode) { _mode = mode; }
  void SetMinSize(const engine::Vector2& size) { _minSize = size; }
  void SetBackdrop(engine::RectTransform* backdrop) { _backdrop = backdrop; }
  // Fits the rectangle for a safe area (x, y, width, height in screen pixels)
  // on a screen of width x height pixels.
  void Apply(const engine::Vector4& safeArea, float width, float height);

 private:
  // The factor the canvas really uses on a screen of this size.
  float CanvasScale(float width, float height) const;

  Mode _mode = Mode::Fit;
  engine::Vector2 _minSize{0, 0};
  engine::Ref<engine::RectTransform> _backdrop;
};

HF_ENUM_NAMES(SaveAreaController::Mode, {SaveAreaController::Mode::Fit, "Fit"},
              {SaveAreaController::Mode::Envelope, "Envelope"});
