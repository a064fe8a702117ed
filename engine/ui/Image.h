#pragma once
// Draws a sprite of the build's atlases (by frame name, "ui/panel") or, with
// no sprite, a plain rectangle in its colour. Simple stretches the sprite
// over the rectangle (optionally keeping its aspect); Sliced keeps the
// sprite's nine-slice borders at their size in canvas units (1 canvas unit =
// 1 sprite pixel) and stretches the middle; Filled shows only the part given
// by the fill amount (0..1), horizontally, vertically or radially from the
// fill origin, as loading bars and cool-down dials do.

#include <string>

#include "engine/core/Archive.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  void Fields(Archive& a) override;

  float GetFillAmount() const { return _fillAmount; }
  // Clamped to [0, 1].
  void SetFillAmount(float amount);

  const std::string& GetSprite() const { return _sprite; }
  void SetSprite(const std::string& spriteName);
  Type GetType() const { return _type; }
  void SetType(Type type) { _type = type; }
  FillMethod GetFillMethod() const { return _fillMethod; }
  void SetFillMethod(FillMethod m) { _fillMethod = m; }
  // Horizontal 0 = left, 1 = right; Vertical 0 = bottom, 1 = top;
  // Radial360 0 = bottom, 1 = right, 2 = top, 3 = left.
  int GetFillOrigin() const { return _fillOrigin; }
  void SetFillOrigin(int origin) { _fillOrigin = origin; }
  bool GetFillClockwise() const { return _fillClockwise; }
  void SetFillClockwise(bool cw) { _fillClockwise = cw; }
  bool GetPreserveAspect() const { return _preserveAspect; }
  void SetPreserveAspect(bool on) { _preserveAspect = on; }
  bool GetFillCenter() const { return _fillCenter; }
  void SetFillCenter(bool on) { _fillCenter = on; }

  // Resizes the rectangle to the sprite's size in canvas units; false when
  // the sprite is unknown (or no interface system is running).
  bool SetNativeSize();

  void Populate(UIBatch& batch, const GraphicContext& context) override;

 private:
  std::string _sprite;
  Type _type = Type::Simple;
  FillMethod _fillMethod = FillMethod::Horizontal;
  int _fillOrigin = 0;
  float _fillAmount = 1.0f;
  bool _fillClockwise = true;
  bool _preserveAspect = false;
  bool _fillCenter = true;
  bool _reportedMissing = false;  // the unknown-sprite error is logged once
};

}  // namespace engine

HF_ENUM_NAMES(engine::Image::Type, {engine::Image::Type::Simple, "Simple"}, {engine::Image::Type::Sliced, "Sliced"},
              {engine::Image::Type::Filled, "Filled"});
HF_ENUM_NAMES(engine::Image::FillMethod, {engine::Image::FillMethod::Horizontal, "Horizontal"},
              {engine::Image::FillMethod::Vertical, "Vertical"},
              {engine::Image::FillMethod::Radial360, "Radial360"});
