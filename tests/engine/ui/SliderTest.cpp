// The slider's value drives its fill rectangle and handle, and the pointer
// sets the value.

#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/ui/Slider.h"

namespace {

using engine::Vector2;

class SliderTest : public test::UIFixture {};

TEST_F(SliderTest, TheValueDrivesTheFillAndThePointerSetsTheValue) {
  engine::Canvas* canvas = MakeCanvas();
  // A 400 x 40 bar centred on the screen: x from 300 to 700.
  engine::Image* bar = MakeImage("Bar", canvas, {0, 0}, {400, 40});
  engine::RectTransform* area = MakeRect("FillArea", bar, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  engine::RectTransform* fill = MakeRect("Fill", area, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* slider = bar->GetGameObject()->AddComponent<engine::Slider>();
  slider->SetFillRect(fill);
  float reported = -1;
  slider->OnValueChanged.Add([&](float v) { reported = v; });

  slider->SetValue(0.25f);
  EXPECT_EQ(fill->GetWorldRect(), engine::Rect(300, 230, 100, 40));
  EXPECT_FLOAT_EQ(reported, 0.25f);
  slider->SetValue(7);
  EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);

  pointer.Press(0, {400, 250});
  Step();
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f);
  pointer.MoveTo(0, {650, 260});
  Step();
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.875f);
  pointer.Release(0);
  Step();

  // A slider that is only a display ignores the pointer.
  slider->SetInteractable(false);
  Tap({700, 250});
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.875f);
}

}  // namespace
