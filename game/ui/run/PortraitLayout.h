#pragma once
// Fits a piece of the run interface to a screen held upright (taller than
// wide), each frame, in up to three ways set in the scene:
//  - on the canvas root, a reference resolution for portrait (the canvas
//    scaler's own one serves landscape), so a phone's narrow canvas keeps
//    readable sizes;
//  - a second placement (anchors, anchored position, size) for portrait,
//    the authored one serving landscape;
//  - fit: the element shrinks (uniformly, never grows) until it fits its
//    parent's width (and height, with _fitHeight) less _margin on each side,
//    so rows of cards stay on screen.
// Landscape screens get the authored values back.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class PortraitLayout : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;
  void Awake() override;
  void Update() override;

  // Applies the layout for a screen of this shape now.
  void Apply(bool portrait);
  static bool IsPortrait();

 private:
  engine::Vector2 _referenceResolution{0, 0};  // 0: leave the scaler alone
  bool _override = false;
  engine::Vector2 _anchorMin{0.5f, 0.5f};
  engine::Vector2 _anchorMax{0.5f, 0.5f};
  engine::Vector2 _anchoredPosition{0, 0};
  engine::Vector2 _sizeDelta{100, 100};
  bool _fitWidth = false;
  bool _fitHeight = false;
  float _margin = 0;  // canvas units

  // The authored (landscape) values.
  engine::Vector2 _landscapeReference{0, 0};
  engine::Vector2 _landscape[4];
  int _applied = -1;  // 0 landscape, 1 portrait
};
