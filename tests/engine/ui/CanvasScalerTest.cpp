// The canvas scale factor: a constant, or the linear blend of the width and
// height ratios against a reference resolution.

#include <gtest/gtest.h>

#include "UIFixture.h"

namespace {

using engine::CanvasScaler;

class CanvasScalerTest : public test::UIFixture {};

TEST_F(CanvasScalerTest, ScaleWithScreenSizeBlendsTheRatiosLinearly) {
  struct Case {
    float width, height, match, expected;
  };
  // Reference 1920 x 1080; a = W / 1920, b = H / 1080.
  const Case cases[] = {
      {1920, 1080, 0.5f, 1.0f},
      {1080, 2340, 0.0f, 0.5625f},            // follows the width
      {1080, 2340, 1.0f, 2340.0f / 1080},     // follows the height
      {1080, 2340, 0.5f, (0.5625f + 2340.0f / 1080) / 2},  // linear, not the geometric mean 1.104
      {1080, 2340, 2.0f, 2340.0f / 1080},     // the weight is clamped to 1
      {1080, 2340, -1.0f, 0.5625f},           // and to 0
  };
  auto* scaler = engine::GameObject::Create("Canvas")->AddComponent<CanvasScaler>();
  scaler->SetScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1920, 1080});
  for (const Case& c : cases) {
    scaler->SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(scaler->ScaleFactorFor(c.width, c.height), c.expected, 1e-5f)
        << c.width << "x" << c.height << " match " << c.match;
  }
}

TEST_F(CanvasScalerTest, TheCanvasCoversTheScreenInCanvasUnits) {
  engine::Screen::SetSize(1080, 2340);
  engine::Canvas* canvas = MakeCanvas();
  auto* scaler = canvas->GetComponent<CanvasScaler>();
  scaler->SetScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1080, 1920});
  scaler->SetMatchWidthOrHeight(0);
  EXPECT_FLOAT_EQ(canvas->GetScaleFactor(), 1.0f);
  EXPECT_EQ(canvas->GetCanvasSize(), engine::Vector2(1080, 2340));
  scaler->SetScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
  scaler->SetConstantScaleFactor(3);
  EXPECT_EQ(canvas->GetCanvasSize(), engine::Vector2(360, 780));
  // A canvas inside it is laid out like any element and shares its scale.
  engine::RectTransform* inner = MakeRect("Inner", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* nested = inner->GetGameObject()->AddComponent<engine::Canvas>();
  EXPECT_FALSE(nested->IsRootCanvas());
  EXPECT_FLOAT_EQ(nested->GetScaleFactor(), 3.0f);
  EXPECT_EQ(inner->GetWorldRect().Size(), engine::Vector2(1080, 2340));
}

}  // namespace
