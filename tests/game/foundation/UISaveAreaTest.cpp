// Fitting a rectangle to the device's safe area, once before its first frame.

#include <gtest/gtest.h>

#include "UITestFixture.h"
#include "game/foundation/SaveAreaController.h"

namespace {

using engine::Vector2;
using engine::Vector4;

// Each test sets the safe area first, builds a panel through MakeFitted, steps a frame and reads
// the rectangle back, because the controller fits once and a panel already fitted would ignore a
// new area.
class UISaveAreaTest : public test::UITestFixture {
 protected:
  // The object is inactive while the component is added and its mode set, so the controller first
  // becomes active with the mode the test wants.
  engine::RectTransform* MakeFitted(SaveAreaController::Mode mode) {
    engine::GameObject* go = MakePanel("SafePanel");
    go->SetActive(false);
    go->AddComponent<SaveAreaController>()->SetMode(mode);
    go->SetActive(true);
    return go->GetComponent<engine::RectTransform>();
  }
};

TEST_F(UISaveAreaTest, FitSetsTheAnchorsToTheSafeArea) {
  engine::Screen::SetSafeArea({0, 60, 1080, 2220});
  engine::RectTransform* rt = MakeFitted(SaveAreaController::Mode::Fit);
  // Offsets other than zero show that fitting leaves them alone; zeros could not tell kept from
  // reset.
  rt->SetOffsetMin({5, 5});
  Step();
  EXPECT_NEAR(rt->GetAnchorMin().x, 0.0f, 1e-6f);
  EXPECT_NEAR(rt->GetAnchorMin().y, 60.0f / 2340, 1e-6f);  // 0.02564...
  EXPECT_NEAR(rt->GetAnchorMax().x, 1.0f, 1e-6f);
  EXPECT_NEAR(rt->GetAnchorMax().y, 2280.0f / 2340, 1e-6f);  // 0.97435...
  EXPECT_EQ(rt->GetOffsetMin(), Vector2(5, 5));  // the offsets stay
  // Once only: a later change of the safe area is not followed.
  engine::Screen::SetSafeArea({0, 0, 1080, 2340});
  Step();
  EXPECT_NEAR(rt->GetAnchorMin().y, 60.0f / 2340, 1e-6f);
}

TEST_F(UISaveAreaTest, EnvelopeReachesBeyondTheAnchorsByTheUnsafeMargins) {
  // Expected offsets are the unsafe pixels divided by s. For the notch, the bottom is 68 / 2 = 34,
  // and the top is 2340 - (68 + 2180) = 92, so 92 / 2 = 46.
  struct Case {
    const char* name;
    Vector4 safeArea;
    Vector2 offsetMin, offsetMax;
  };
  // Reference 540 x 1170, width followed: s = 2.
  const Case cases[] = {
      {"whole screen", {0, 0, 1080, 2340}, {0, 0}, {0, 0}},
      {"left inset of 100", {100, 0, 980, 2340}, {-50, 0}, {0, 0}},
      {"notch and home bar", {0, 68, 1080, 2180}, {0, -34}, {0, 46}},
  };
  scaler->SetScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({540, 1170});
  scaler->SetMatchWidthOrHeight(0);
  for (const Case& c : cases) {
    engine::Screen::SetSafeArea(c.safeArea);
    engine::RectTransform* rt = MakeFitted(SaveAreaController::Mode::Envelope);
    Step();
    EXPECT_EQ(rt->GetOffsetMin(), c.offsetMin) << c.name;
    EXPECT_EQ(rt->GetOffsetMax(), c.offsetMax) << c.name;
    EXPECT_EQ(rt->GetAnchorMin(), Vector2(0, 0)) << c.name;
    EXPECT_EQ(rt->GetAnchorMax(), Vector2(1, 1)) << c.name;
  }
}

}  // namespace
