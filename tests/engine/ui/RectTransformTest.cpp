// Placement maths of anchored rectangles: anchors, pivots, offsets, the
// screen rectangle through a scaled canvas, the Transform mirror and
// re-parenting.

#include <gtest/gtest.h>

#include "UIFixture.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

class RectTransformTest : public test::UIFixture {};

void ExpectRect(const Rect& r, const Rect& want, const char* what) {
  EXPECT_NEAR(r.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(r.y, want.y, 1e-3f) << what;
  EXPECT_NEAR(r.width, want.width, 1e-3f) << what;
  EXPECT_NEAR(r.height, want.height, 1e-3f) << what;
}

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveTheScreenRectangle) {
  // Screen 1000 x 500 at 2 pixels per canvas unit: the canvas is 500 x 250.
  engine::Canvas* canvas = MakeCanvas("Canvas", 2.0f);
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect local, screen;
  };
  // The local rectangle is measured from the pivot. In the centred case the anchor is at (250,
  // 125) canvas units and the position moves the pivot to (260, 145); half of 100 x 50 back from
  // there is (210, 120), which doubles to (420, 240). Where the anchors span a range, the size is
  // added to it: 500 - 20 = 480 wide.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50},
       {-50, -25, 100, 50}, {420, 240, 200, 100}},
      {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20},
       {-240, -115, 480, 230}, {20, 20, 960, 460}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {40, 30}, {0, -30, 40, 30}, {10, 430, 80, 60}},
      {"bottom strip", {0.25f, 0}, {0.75f, 0}, {0.5f, 0}, {0, 10}, {0, 20}, {-125, 0, 250, 20},
       {250, 20, 500, 40}},
  };
  for (const Case& c : cases) {
    RectTransform* rt = MakeRect(c.name, canvas, c.anchorMin, c.anchorMax, c.position, c.size, c.pivot);
    ExpectRect(rt->GetRect(), c.local, c.name);
    ExpectRect(rt->GetWorldRect(), c.screen, c.name);
    // The Transform mirrors the pivot's screen position.
    const engine::Vector3 pivot = rt->GetTransform()->GetPosition();
    const Rect& s = c.screen;
    EXPECT_NEAR(pivot.x, s.x + s.width * c.pivot.x, 1e-3f) << c.name;
    EXPECT_NEAR(pivot.y, s.y + s.height * c.pivot.y, 1e-3f) << c.name;
  }
}

TEST_F(RectTransformTest, OffsetsAreTheCornersRelativeToTheAnchors) {
  engine::Canvas* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("Panel", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.25f, 0.75f});
  // Each setter moves one corner and leaves the other in place, so position and size both change.
  // The corners end at (10, 20) and (970, 460), giving 960 x 440, which is 40 and 60 less than the
  // span of the anchors.
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  EXPECT_EQ(rt->GetOffsetMin(), Vector2(10, 20));
  EXPECT_EQ(rt->GetOffsetMax(), Vector2(-30, -40));
  EXPECT_EQ(rt->GetSizeDelta(), Vector2(-40, -60));
  ExpectRect(rt->GetWorldRect(), {10, 20, 960, 440}, "inset panel");
  // Changing the size delta keeps the pivot where it is.
  const engine::Vector3 before = rt->GetTransform()->GetPosition();
  // The pivot lies at (250, 350) on screen, off the centre, so growing to 1000 x 500 around it
  // gives a different result from growing around the middle.
  rt->SetSizeDelta({0, 0});
  EXPECT_EQ(rt->GetTransform()->GetPosition(), before);
}

TEST_F(RectTransformTest, ReparentingKeepsTheScreenPlacementOrTheLocalOne) {
  engine::Canvas* canvas = MakeCanvas();
  RectTransform* left = MakeRect("Left", canvas, {0, 0}, {0.5f, 1});
  left->SetSizeDelta({0, 0});
  RectTransform* right = MakeRect("Right", canvas, {0.5f, 0}, {1, 1});
  right->SetSizeDelta({0, 0});
  right->GetTransform()->SetLocalScale({2, 2, 1});

  RectTransform* kept = MakeRect("Kept", left, {0, 0}, {1, 0}, {0, 30}, {-100, 40}, {0.5f, 0});
  const Rect onScreen = kept->GetWorldRect();
  // With true, the screen rectangle (50, 30, 400, 40) has to survive a parent scaled by 2, so
  // local values must change to make up for it.
  kept->SetParent(right->GetTransform(), true);
  ExpectRect(kept->GetWorldRect(), onScreen, "kept on screen");

  RectTransform* moved = MakeRect("Moved", left, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {50, 50});
  // With false, the local values stay and the screen placement changes: from 50 x 50 around (260,
  // 260) to 100 x 100 around (770, 270).
  moved->SetParent(right->GetTransform(), false);
  EXPECT_EQ(moved->GetAnchoredPosition(), Vector2(10, 10));
  // Centre of the right half, plus 10 canvas units at scale 2.
  ExpectRect(moved->GetWorldRect(), {750 + 20 - 50, 250 + 20 - 50, 100, 100}, "local placement");
}

TEST_F(RectTransformTest, MovingTheTransformIsTakenUpByTheAnchoredPosition) {
  engine::Canvas* canvas = MakeCanvas("Canvas", 2.0f);
  RectTransform* rt = MakeRect("Marker", canvas, {0, 0}, {0, 0}, {0, 0}, {10, 10});
  // The position is given in screen pixels. The anchor is the canvas's lower-left corner, so the
  // anchored position is that divided by the canvas scale: 600 / 2 = 300 and 300 / 2 = 150.
  rt->GetTransform()->SetPosition({600, 300, 0});
  EXPECT_NEAR(rt->GetWorldRect().Center().x, 600, 1e-3f);
  EXPECT_NEAR(rt->GetWorldRect().Center().y, 300, 1e-3f);
  EXPECT_NEAR(rt->GetAnchoredPosition().x, 300, 1e-3f);
  EXPECT_NEAR(rt->GetAnchoredPosition().y, 150, 1e-3f);
}

TEST_F(RectTransformTest, ACopyKeepsItsPlacementUnderANewParentOfAnotherSize) {
  engine::Canvas* canvas = MakeCanvas();
  RectTransform* small = MakeRect("Small", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  RectTransform* big = MakeRect("Big", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  RectTransform* item = MakeRect("Item", small, {0, 1}, {0, 1}, {15, -15}, {20, 20});
  item->GetTransform()->GetPosition();  // mirror written under the small parent
  // The source's mirror holds (465, 285), its pivot on screen. The copy must be placed by its
  // anchored position instead: the big parent's corner (0, 500) plus (15, -15) puts its centre at
  // (15, 485).
  engine::GameObject* copy = engine::Instantiate(item->GetGameObject(), big->GetTransform());
  auto* rt = copy->GetComponent<RectTransform>();
  EXPECT_EQ(rt->GetAnchoredPosition(), Vector2(15, -15));
  ExpectRect(rt->GetWorldRect(), {5, 475, 20, 20}, "copy at the big parent's top-left");
}

TEST_F(RectTransformTest, RotationAndScaleOfTheTransformApplyAroundThePivot) {
  engine::Canvas* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("Arrow", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 20}, {0.5f, 0.5f});
  rt->GetTransform()->SetLocalEulerAngles({0, 0, 90});
  // GetWorldRect gives the upright box around the turned corners, so 100 x 20 becomes 20 x 100
  // around (500, 250).
  ExpectRect(rt->GetWorldRect(), {490, 200, 20, 100}, "turned a quarter");
  // A zero scale flattens the rectangle, so a screen point can't be mapped back into it, and the
  // return value has to report that.
  rt->GetTransform()->SetLocalScale({0, 0, 1});
  Vector2 local;
  EXPECT_FALSE(rt->ScreenToLocalPoint({500, 250}, local));
}

}  // namespace
