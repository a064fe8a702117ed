// Layout groups place their active children where expected: rows, columns
// and grids with padding, spacing, alignment and size control.

#include <gtest/gtest.h>

#include <vector>

#include "UIFixture.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using engine::Rect;
using engine::Vector2;

class LayoutGroupTest : public test::UIFixture {
 protected:
  // A 300 x 200 group whose lower-left corner is at screen (100, 100), with
  // n children of the given size.
  engine::RectTransform* MakeGroup(int n, Vector2 childSize) {
    engine::Canvas* canvas = MakeCanvas();
    engine::RectTransform* group = MakeRect("Group", canvas, {0, 0}, {0, 0}, {100, 100}, {300, 200}, {0, 0});
    for (int i = 0; i < n; ++i) children.push_back(MakeRect("Child" + std::to_string(i), group, {0.5f, 0.5f},
                                                             {0.5f, 0.5f}, {0, 0}, childSize));
    return group;
  }
  void ExpectChildren(const std::vector<Rect>& want, const char* what) {
    Step();
    ASSERT_EQ(children.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      const Rect r = children[i]->GetWorldRect();
      EXPECT_NEAR(r.x, want[i].x, 1e-3f) << what << " child " << i;
      EXPECT_NEAR(r.y, want[i].y, 1e-3f) << what << " child " << i;
      EXPECT_NEAR(r.width, want[i].width, 1e-3f) << what << " child " << i;
      EXPECT_NEAR(r.height, want[i].height, 1e-3f) << what << " child " << i;
    }
  }
  std::vector<engine::RectTransform*> children;
};

TEST_F(LayoutGroupTest, ARowKeepsSizesOrSharesTheWidth) {
  auto* group = MakeGroup(3, {50, 20})->GetGameObject()->AddComponent<engine::HorizontalLayoutGroup>();
  group->SetPadding({10, 10, 20, 20});
  group->SetSpacing(5);
  // Upper-left: from the left padding, top at 300 - 20.
  ExpectChildren({{110, 260, 50, 20}, {165, 260, 50, 20}, {220, 260, 50, 20}}, "upper left");
  group->SetChildAlignment(engine::TextAnchor::MiddleCenter);
  // The block is 160 wide in an inner width of 280: 60 in.
  ExpectChildren({{170, 190, 50, 20}, {225, 190, 50, 20}, {280, 190, 50, 20}}, "middle centre");
  group->SetChildControlWidth(true);
  group->SetChildControlHeight(true);
  // Shares of (280 - 10) / 3 = 90, the full inner height of 160.
  ExpectChildren({{110, 120, 90, 160}, {205, 120, 90, 160}, {300, 120, 90, 160}}, "controlled");
}

TEST_F(LayoutGroupTest, AColumnRunsDownwardsAndSkipsInactiveChildren) {
  auto* group = MakeGroup(3, {100, 30})->GetGameObject()->AddComponent<engine::VerticalLayoutGroup>();
  group->SetSpacing(10);
  group->SetChildAlignment(engine::TextAnchor::UpperRight);
  children[1]->GetGameObject()->SetActive(false);
  Step();
  const Rect first = children[0]->GetWorldRect();
  const Rect third = children[2]->GetWorldRect();
  EXPECT_EQ(first, Rect(300, 270, 100, 30));
  EXPECT_EQ(third, Rect(300, 230, 100, 30));
}

TEST_F(LayoutGroupTest, AGridFillsRowsFromTheStartCorner) {
  auto* grid = MakeGroup(5, {10, 10})->GetGameObject()->AddComponent<engine::GridLayoutGroup>();
  grid->SetCellSize({80, 50});
  grid->SetSpacing({10, 5});
  // Flexible: (300 + 10) / 90 = 3 columns, two rows.
  ExpectChildren({{100, 250, 80, 50}, {190, 250, 80, 50}, {280, 250, 80, 50}, {100, 195, 80, 50},
                  {190, 195, 80, 50}},
                 "flexible, upper left");
  grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
  grid->SetConstraintCount(2);
  grid->SetStartCorner(engine::GridLayoutGroup::Corner::LowerRight);
  grid->SetChildAlignment(engine::TextAnchor::LowerRight);
  // Two columns, three rows; the block (170 x 160) sits at the lower right
  // and filling starts at its lower-right cell.
  ExpectChildren({{320, 100, 80, 50}, {230, 100, 80, 50}, {320, 155, 80, 50}, {230, 155, 80, 50},
                  {320, 210, 80, 50}},
                 "two columns from the lower right");
}

}  // namespace
