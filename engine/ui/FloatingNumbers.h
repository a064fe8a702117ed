#pragma once
// A floating layer for the many short-lived numbers over the world (damage
// dealt, taken, healed) that draws them from a digit atlas, all in one run
// of quads of one texture, without a scene object laid out per number.
// Each number is a record here (a world point, the game time it was shown,
// its text and colour, its style); whoever shows one adds it and removes it
// when it goes. Objects under the layer are not drawn: a number's object
// (for pooling, timers and tests) stands for it and its record is drawn.
//
// A style is what every number of one kind shares: up to two labels (a
// shadow behind, the number in front, each a font, size, rectangle and
// alignment around the number's pivot; the front one takes the number's
// colour) and two curves of seconds since shown, sampled once into tables:
// the rise (canvas units) and the scale (which is also the alpha).
//
// Placement, each time the layer is drawn: t = now - shown (game time); the
// pivot lies at the main camera's screen point of the world point, in
// canvas units from the layer's lower-left corner, raised by rise(t); the
// labels are scaled by scale(t) about it and drawn with alpha scale(t).
// Unscaled labels land on whole pixels, as texts do.
//
// A number is drawn from an image of its whole text (NumberImageCache):
// opaque, its labels together are one quad of an image of both (a shadow
// behind must be black, so that the number's tint leaves it black); fading,
// a quad per label of the text's image, as the labels blend one over the
// other. What has no image this frame is drawn glyph by glyph, the picture
// is the same. Quads across the screen's edge are cut there as they are
// written, so the batch hands the run over as it is.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>

#include "engine/ui/FloatingLayer.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class DigitAtlas;

// A curve of one float over time sampled at a fixed step, read linearly
// between samples; the first sample before 0 and the last one after the end.
struct SampledCurve {
  float step = 1;
  std::vector<float> values;  // empty: a constant 1
  float Evaluate(float t) const;
  bool operator==(const SampledCurve&) const = default;
};

class FloatingNumbers final : public FloatingLayer {
 public:
  static constexpr int kMaxText = 15;

  struct Label {
    std::string font = "fonts/body.ttf";
    int fontSize = 14;
    Color color = Color::White();  // rgb of a shadow; a tinted label takes the number's colour
    bool tinted = false;
    Rect rect;                     // canvas units around the number's pivot
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool operator==(const Label&) const = default;
  };
  struct Style {
    std::vector<Label> labels;  // back to front, at most two
    SampledCurve rise;
    SampledCurve scale;
    bool operator==(const Style&) const = default;
  };

  void Populate(UIBatch& batch, const GraphicContext& context) override;

  // The id of a style equal to this one, made on its first use.
  int StyleId(const Style& style);
  // Adds a number and returns its handle (never 0); text past kMaxText
  // characters is cut.
  uint32_t Add(const Vector3& world, float shownAt, std::string_view text, const Color& color, int style);
  void SetText(uint32_t handle, std::string_view text);
  void SetColor(uint32_t handle, const Color& color);
  // Ends a number; a handle already ended (or 0) does nothing.
  void Remove(uint32_t handle);
  int Count() const { return _live; }
  // Off: every number is drawn glyph by glyph from the atlas (the reference
  // of tests and benchmarks).
  void SetImageCaching(bool on) { _imageCaching = on; }
  // Numbers and quads of the last draw (for benchmarks and tests).
  int LastDrawnNumbers() const { return _drawnNumbers; }
  int LastDrawnQuads() const { return _drawnQuads; }

  // The layer among the component's object's parents (itself included), or null.
  static FloatingNumbers* Of(const Component* component);

 private:
  struct Number {
    Vector3 world;
    float shownAt;
    SDL_Color color;
    uint32_t handle;  // 0: removed
    uint16_t style;
    uint8_t length;
    // The text's characters as places among the atlas glyphs, found once
    // when the text is set (DigitAtlas::kNoPlace: not a glyph of it).
    uint8_t places[kMaxText];
    uint64_t packed;  // the places for an image's key; 0: none fits
    // Where the images of its text were last found (-1: not looked up).
    int32_t image;   // both labels in one
    int32_t run;     // the text alone
  };
  // A label of a style as the last draw found it: its atlas (null: not
  // drawn) and what its runs share.
  struct LabelDraw {
    const Label* label = nullptr;
    const DigitAtlas* atlas = nullptr;
    float alignX = 0, alignY = 0;  // the alignment's fractions
    bool black = false;            // not tinted, and black under the layer's tint
    float height = 0;                // of a run, in canvas units
    std::array<float, 16> widths{};  // of each glyph's cell, in canvas units
  };
  Number* Find(uint32_t handle);
  void SetPlaces(Number& n, std::string_view text);
  // Drops removed records, keeping the order of the rest (newer on top).
  void Compact();

  std::vector<Number> _numbers;
  std::vector<int32_t> _slotIndex;  // handle - 1 -> index in _numbers, -1: free
  std::vector<uint32_t> _freeSlots;
  std::vector<Style> _styles;
  std::vector<std::array<LabelDraw, 2>> _draws;  // per style, scratch of a draw
  int _characters = 0;  // of the live numbers' texts: bounds a draw's vertices
  int _live = 0;
  int _drawnNumbers = 0;
  int _drawnQuads = 0;
  bool _imageCaching = true;
};

}  // namespace engine
