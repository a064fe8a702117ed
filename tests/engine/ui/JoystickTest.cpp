// The floating joystick: it appears where pressed, gives a direction with
// each component in -1..1 and a dead zone, and hides and zeroes on release.

#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/ui/FloatingJoystick.h"

namespace {

using engine::FloatingJoystick;
using engine::Vector2;

class JoystickTest : public test::UIFixture {
 protected:
  JoystickTest() {
    engine::Canvas* canvas = MakeCanvas();
    // The left half of the screen is the area; the background has a radius of 100.
    engine::RectTransform* area = MakeRect("Joystick", canvas, {0, 0}, {0.5f, 1}, {0, 0}, {0, 0});
    area->GetGameObject()->AddComponent<engine::Image>()->SetColor(engine::Color::Clear());
    background = MakeRect("Background", area, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    handle = MakeRect("Handle", background, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 80});
    joystick = area->GetGameObject()->AddComponent<FloatingJoystick>();
    joystick->SetBackground(background);
    joystick->SetHandle(handle);
    joystick->OnPress.Add([this] { ++presses; });
    joystick->OnRelease.Add([this] { ++releases; });
    Step();
  }
  // The scene goes after this fixture's counters; a joystick still held
  // then releases, so it must not reach them.
  ~JoystickTest() override {
    joystick->OnPress.Clear();
    joystick->OnRelease.Clear();
  }
  Vector2 Drag(Vector2 to) {
    pointer.MoveTo(0, to);
    Step();
    return joystick->Direction();
  }
  engine::RectTransform* background = nullptr;
  engine::RectTransform* handle = nullptr;
  FloatingJoystick* joystick = nullptr;
  int presses = 0, releases = 0;
};

TEST_F(JoystickTest, ThePressMovesTheHiddenBackgroundUnderTheFinger) {
  EXPECT_FALSE(background->GetGameObject()->IsActiveSelf());
  pointer.Press(0, {300, 200});
  Step();
  EXPECT_TRUE(background->GetGameObject()->IsActiveSelf());
  EXPECT_EQ(background->GetWorldRect().Center(), Vector2(300, 200));
  EXPECT_EQ(joystick->Direction(), Vector2(0, 0));
  EXPECT_EQ(presses, 1);
}

TEST_F(JoystickTest, DragGivesADirectionWithADeadZoneAndALengthOfAtMostOne) {
  joystick->SetDeadZone(0.2f);
  pointer.Press(0, {300, 200});
  Step();
  struct Case {
    Vector2 to, direction;
  };
  const Case cases[] = {
      {{350, 200}, {0.5f, 0}},
      {{300, 140}, {0, -0.6f}},
      {{310, 205}, {0, 0}},  // inside the dead zone
      {{600, 200}, {1, 0}},  // clamped
      {{400, 300}, {0.70710678f, 0.70710678f}},
  };
  for (const Case& c : cases) {
    const Vector2 d = Drag(c.to);
    EXPECT_NEAR(d.x, c.direction.x, 1e-5f) << c.to.x << "," << c.to.y;
    EXPECT_NEAR(d.y, c.direction.y, 1e-5f) << c.to.x << "," << c.to.y;
  }
  // The handle follows within the background's radius.
  EXPECT_NEAR(handle->GetAnchoredPosition().x, 70.710678f, 1e-3f);
}

TEST_F(JoystickTest, ReleaseHidesAndZeroesAndASecondFingerIsIgnored) {
  pointer.Press(0, {300, 200});
  pointer.MoveTo(0, {380, 200});
  Step(2);
  pointer.Press(1, {100, 400});
  pointer.MoveTo(1, {50, 400});
  Step(2);
  EXPECT_NEAR(joystick->Direction().x, 0.8f, 1e-5f);
  EXPECT_EQ(background->GetWorldRect().Center(), Vector2(300, 200));
  pointer.Release(0);
  Step();
  EXPECT_EQ(joystick->Direction(), Vector2(0, 0));
  EXPECT_FALSE(background->GetGameObject()->IsActiveSelf());
  EXPECT_EQ(handle->GetAnchoredPosition(), Vector2(0, 0));
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(releases, 1);
}

}  // namespace
