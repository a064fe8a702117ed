// Keys, axes, touches and the mouse pointer, driven through the scripted
// source frame by frame as tests and the autoplay bot drive them.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;

// Feeds keys, sticks, touches and the mouse into the static Input and checks what it reports frame
// by frame. Calls on Input::Script() are queued and show once BeginFrame runs; their optional
// delay counts frames, with 0 for the next one. The Feed calls and ReleaseAll act at once, without
// a new frame. Input's state is shared between tests, so the fixture resets it before and after
// each one.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }
  static void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) Input::BeginFrame();
  }
};

struct AxisCase {
  // Becomes the suffix of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  std::vector<KeyCode> held;
  engine::Vector2 stick;
  float horizontal, vertical;
};

class AxisTest : public InputTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(AxisTest, HeldKeysAndTheStickGiveTheRawAxes) {
  const AxisCase& c = GetParam();
  for (KeyCode k : c.held) Input::Script().Press(k);
  Input::Script().SetStick(c.stick);
  Frame();
  // Compared exactly: a stick value beyond the dead zone comes through unscaled, 0.6 as 0.6.
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.vertical);
}

// Each axis is settled by itself: in KeysWinOverStick S gives vertical -1 over the stick's 0.9,
// while horizontal has no key and keeps the stick's 0.5. Opposite keys cancel even from different
// sets, such as A and RightArrow, and a diagonal stays (1, 1) without being normalised.
INSTANTIATE_TEST_SUITE_P(
    Axes, AxisTest,
    ::testing::Values(AxisCase{"Nothing", {}, {0, 0}, 0, 0}, AxisCase{"ArrowRight", {KeyCode::RightArrow}, {0, 0}, 1, 0},
                      AxisCase{"A", {KeyCode::A}, {0, 0}, -1, 0}, AxisCase{"W", {KeyCode::W}, {0, 0}, 0, 1},
                      AxisCase{"DownArrow", {KeyCode::DownArrow}, {0, 0}, 0, -1},
                      AxisCase{"DiagonalWD", {KeyCode::W, KeyCode::D}, {0, 0}, 1, 1},
                      AxisCase{"OppositesCancel", {KeyCode::A, KeyCode::RightArrow}, {0, 0}, 0, 0},
                      AxisCase{"DPad", {KeyCode::DPadLeft, KeyCode::DPadUp}, {0, 0}, -1, 1},
                      AxisCase{"StickBeyondDeadZone", {}, {0.6f, -0.3f}, 0.6f, -0.3f},
                      AxisCase{"StickInDeadZone", {}, {0.1f, -0.15f}, 0, 0},
                      AxisCase{"KeysWinOverStick", {KeyCode::S}, {0.5f, 0.9f}, 0.5f, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, APressReadsDownOnceHeldWhileItLastsAndUpOnce) {
  // Held for 2 frames: down in the first, held in the second, up in the third.
  Input::Script().Hold(KeyCode::Space, 2);
  EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "nothing before the next frame starts";
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  Frame();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));

  // Key repeat (a second "down" while held) is not a new press.
  Input::FeedKey(KeyCode::Escape, true);
  // This frame uses up the first press's down mark; without it the check below would see that one.
  Frame();
  Input::FeedKey(KeyCode::Escape, true);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));

  // A press and release inside one frame still reads as pressed in it.
  Frame();
  Input::FeedKey(KeyCode::F1, true);
  Input::FeedKey(KeyCode::F1, false);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::F1));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::F1));
}

TEST_F(InputTest, TouchesGoThroughTheirPhases) {
  auto& s = Input::Script();
  // Delays 0, 2 and 3 put the landing in frame 1, the move in frame 3 and the lift in frame 4;
  // frame 2 has no event and reads Stationary.
  s.TouchDown(3, {100, 200});
  s.TouchMove(3, {110, 205}, 2);
  s.TouchUp(3, {120, 210}, 3);
  const TouchPhase expected[] = {TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Moved, TouchPhase::Ended};
  for (TouchPhase phase : expected) {
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, phase);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  }
  EXPECT_EQ(Input::GetTouch(0).position, engine::Vector2(120, 210));
  Frame();
  EXPECT_EQ(Input::TouchCount(), 0) << "gone the frame after it ended";

  // A tap that lands and lifts between two frames is still seen landing.
  s.TapScreen({50, 50}, 0);
  Input::FeedTouchDown(1, {10, 10});
  Input::FeedTouchUp(1, {10, 10});
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Frame();
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Ended) << "the lift shows in the next frame";
  ASSERT_EQ(Input::TouchCount(), 2) << "and the scripted tap has landed";
  EXPECT_EQ(Input::Touches()[1].phase, TouchPhase::Began);
  Frame();
  // The fed touch is gone, so the scripted tap has moved from index 1 to 0.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, TheMouseIsAPointerWhileItsButtonIsDown) {
  Input::Script().MouseMove({300, 400});
  Frame();
  EXPECT_TRUE(Input::MousePresent());
  EXPECT_TRUE(Input::Pointers().empty()) << "hovering is no press";
  // Down in frame 1, moved in frame 2, up in frame 3.
  Input::Script().MouseButton(0, true);
  Input::Script().MouseMove({320, 390}, 1);
  Input::Script().MouseButton(0, false, 2);
  const TouchPhase expected[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended};
  for (TouchPhase phase : expected) {
    Frame();
    ASSERT_EQ(Input::Pointers().size(), 1u);
    EXPECT_EQ(Input::Pointers()[0].fingerId, Input::kMousePointerId);
    EXPECT_EQ(Input::Pointers()[0].phase, phase);
  }
  EXPECT_EQ(Input::Pointers()[0].deltaPosition, engine::Vector2(0)) << "moved in the frame before";
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::TouchCount(), 0) << "the mouse is not a touch";
  Frame();
  EXPECT_TRUE(Input::Pointers().empty());
}

TEST_F(InputTest, LosingFocusLetsGoOfEverything) {
  Input::Script().Press(KeyCode::D);
  Input::Script().TouchDown(0, {5, 5});
  Input::Script().SetStick({1, 0});
  Frame(2);
  ASSERT_EQ(Input::GetAxisRaw("Horizontal"), 1);
  Input::ReleaseAll();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
  // D and the stick each gave 1, so 0 here needs both to be let go.
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
  // Cancelled, not Ended: a reader can tell a lost touch from a lifted finger.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Cancelled);
  engine::LogCapture log;
  // An unknown axis name reads 0 and leaves a message instead of failing.
  EXPECT_EQ(Input::GetAxisRaw("Jump"), 0);
  EXPECT_TRUE(log.Contains("no axis \"Jump\""));
}

}  // namespace
