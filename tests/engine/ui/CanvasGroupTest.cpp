// Nested canvas groups combine: alphas multiply and the switches must all be
// on, up to a group that ignores its parents' groups.

#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/ui/CanvasGroup.h"

namespace {

using engine::CanvasGroup;

class CanvasGroupTest : public test::UIFixture {};

TEST_F(CanvasGroupTest, NestedGroupsCombineUpToOneThatIgnoresItsParents) {
  // The first fields set up the two groups; the last three are the combined result expected for an
  // image under the inner one.
  struct Case {
    const char* name;
    float outerAlpha, innerAlpha;
    bool outerInteractable, outerBlocks, innerIgnoresParents;
    float alpha;
    bool interactable, blocks;
  };
  // In the last case the outer alpha of 0.2 and both closed switches must drop out: the result is
  // 0.5, not 0.2 x 0.5 = 0.1.
  const Case cases[] = {
      {"alphas multiply", 0.5f, 0.5f, true, true, false, 0.25f, true, true},
      {"a closed outer group closes the inner one", 1, 1, false, true, false, 1, false, true},
      {"the pointer passes through both", 1, 0.8f, true, false, false, 0.8f, true, false},
      {"the inner group ignores its parents", 0.2f, 0.5f, false, false, true, 0.5f, true, true},
  };
  for (const Case& c : cases) {
    engine::Canvas* canvas = MakeCanvas();
    engine::RectTransform* outer = MakeRect("Outer", canvas);
    engine::RectTransform* inner = MakeRect("Inner", outer);
    engine::Image* image = MakeImage("Image", inner, {0, 0}, {10, 10});
    auto* og = outer->GetGameObject()->AddComponent<CanvasGroup>();
    og->SetAlpha(c.outerAlpha);
    og->SetInteractable(c.outerInteractable);
    og->SetBlocksRaycasts(c.outerBlocks);
    // The inner group's own switches keep their defaults, so a false result can come only from the
    // outer group.
    auto* ig = inner->GetGameObject()->AddComponent<CanvasGroup>();
    ig->SetAlpha(c.innerAlpha);
    ig->SetIgnoreParentGroups(c.innerIgnoresParents);
    // Asked before this case's first step, so the answer cannot depend on a layout pass having
    // seen these groups.
    const CanvasGroup::Effect e = CanvasGroup::Combined(image);
    EXPECT_FLOAT_EQ(e.alpha, c.alpha) << c.name;
    EXPECT_EQ(e.interactable, c.interactable) << c.name;
    EXPECT_EQ(e.blocksRaycasts, c.blocks) << c.name;
    // The frame's layout pass, which drawing and raycasts use, agrees.
    Step();
    // Without this flag, an image missing from the element list would skip the checks below and
    // the case would still pass.
    bool found = false;
    for (const engine::UIElement& el : ui.Elements()) {
      if (el.graphic != image) continue;
      found = true;
      EXPECT_FLOAT_EQ(el.alpha, c.alpha) << c.name;
      EXPECT_EQ(el.blocksRaycasts, c.blocks) << c.name;
    }
    EXPECT_TRUE(found) << c.name;
    // Clears this case's canvas and steps once before the next case builds its own.
    engine.Destroy(canvas->GetGameObject());
    Step();
  }
}

}  // namespace
