#pragma once
// Fits an interface rectangle to the device's safe area (the part of the
// screen that notches and rounded corners leave free), once, before its
// first frame; later changes of orientation or safe area are not followed.
//   Fit:      the anchors become the safe area in fractions of the screen;
//             the offsets stay.
//   Envelope: the rectangle reaches beyond its anchors by the unsafe margin
//             on each side, in canvas units (pixels / the canvas scale factor
//             of the scaler on it or its parents); the anchors stay.

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class SaveAreaController : public engine::Component {
 public:
  enum class Mode { Fit = 0, Envelope = 1 };

  void Fields(engine::Archive& a) override;
  void Start() override;

  Mode GetMode() const { return _mode; }
  void SetMode(Mode mode) { _mode = mode; }
  // Fits the rectangle for a safe area (x, y, width, height in screen pixels)
  // on a screen of width x height pixels.
  void Apply(const engine::Vector4& safeArea, float width, float height);

 private:
  Mode _mode = Mode::Fit;
};

HF_ENUM_NAMES(SaveAreaController::Mode, {SaveAreaController::Mode::Fit, "Fit"},
              {SaveAreaController::Mode::Envelope, "Envelope"});
