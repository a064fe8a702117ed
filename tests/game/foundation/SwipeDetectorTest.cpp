// The swipe judgement: the oldest kept movement sample must be older than
// the swipe time and the distance from it longer than the minimum.

#include <gtest/gtest.h>

#include <vector>

#include "UITestFixture.h"
#include "engine/core/Time.h"
#include "game/foundation/SwipeDetector.h"

namespace {

using engine::Vector2;
using engine::Vector3;

struct Report {
  bool swipe;
  Vector3 direction;
  float distance;
};

class SwipeDetectorTest : public test::UITestFixture {
 protected:
  SwipeDetectorTest() {
    detector = engine::GameObject::Create("Swipe")->AddComponent<SwipeDetector>();
    detector->OnSwipe.Add([this](Vector3 d, float l) { reports.push_back({true, d, l}); });
    detector->OnSwipeFailed.Add([this](Vector3 d, float l) { reports.push_back({false, d, l}); });
  }
  SwipeDetector* detector = nullptr;
  std::vector<Report> reports;
};

TEST_F(SwipeDetectorTest, AQuickFlickFailsAndAHeldThenMovedTouchSwipes) {
  // Moved for a short time and lifted at once: the oldest sample is not
  // older than one second.
  pointer.Press(0, {100, 100});
  pointer.MoveTo(0, {200, 100});
  pointer.MoveTo(0, {400, 100});
  pointer.Release(0);
  Step(4);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FALSE(reports[0].swipe);
  EXPECT_EQ(reports[0].direction, Vector3(200, 0, 0));  // from the oldest sample
  EXPECT_FLOAT_EQ(reports[0].distance, 200);
  EXPECT_TRUE(detector->_touchDownTime.empty());

  // A sample older than the swipe time is kept when no later move pushed it
  // out: move once, hold still, and lift somewhere else in one frame.
  pointer.Press(0, {100, 100});
  pointer.MoveTo(0, {100, 300});
  Step(2);
  StepSeconds(1.2f);
  pointer.Release(0, {100, 700});
  Step();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_TRUE(reports[1].swipe);
  EXPECT_EQ(reports[1].direction, Vector3(0, 400, 0));
  EXPECT_FLOAT_EQ(reports[1].distance, 400);
  EXPECT_EQ(detector->fingerUpPos, Vector2(100, 700));
  EXPECT_EQ(detector->fingerDownPos, Vector2(100, 100));
}

TEST_F(SwipeDetectorTest, SamplesOlderThanTheSwipeTimeAreDroppedButNeverTheNewest) {
  detector->SetSwipeTime(0.1f);
  detector->SetSwipeDistance(50);
  const float t0 = engine::Time::GameTime();
  detector->ProcessTouches({{0, {0, 0}, {0, 0}, engine::PointerPhase::Began, true, true}}, t0);
  detector->ProcessTouches({{0, {10, 0}, {}, engine::PointerPhase::Moved, true, true}}, t0 + 0.0f);
  detector->ProcessTouches({{0, {20, 0}, {}, engine::PointerPhase::Moved, true, true}}, t0 + 0.05f);
  detector->ProcessTouches({{0, {90, 0}, {}, engine::PointerPhase::Moved, true, true}}, t0 + 0.5f);
  ASSERT_EQ(detector->_touchDownTime.size(), 1u);
  EXPECT_EQ(detector->_touchDownTime[0].position, Vector2(90, 0));
  detector->ProcessTouches({{0, {95, 0}, {}, engine::PointerPhase::Stationary, true, true}}, t0 + 0.7f);
  detector->ProcessTouches({{0, {200, 0}, {}, engine::PointerPhase::Ended, true, true}}, t0 + 0.7f);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].swipe);  // 0.2 s old, 110 px
  EXPECT_FLOAT_EQ(reports[0].distance, 110);
  EXPECT_EQ(detector->fingerDownPos, Vector2(0, 0));
}

TEST_F(SwipeDetectorTest, ATapOrASecondFingerWithoutSamplesIsAFailedSwipeOfZero) {
  pointer.Press(0, {300, 300});
  pointer.Press(1, {600, 600});
  pointer.MoveTo(1, {650, 600});
  pointer.MoveTo(1, {700, 600});
  pointer.Release(1);
  Step(4);
  pointer.Release(0);
  Step();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_FALSE(reports[0].swipe);
  EXPECT_FLOAT_EQ(reports[0].distance, 50);
  // The second finger to lift finds the list emptied by the first.
  EXPECT_FALSE(reports[1].swipe);
  EXPECT_EQ(reports[1].direction, Vector3(0, 0, 0));
  EXPECT_EQ(reports[1].distance, 0);
}

}  // namespace
