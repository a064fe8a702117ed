// Pointer routing: the topmost raycast target takes the pointer, canvas
// groups block or let it through, disabled controls ignore it, drags take a
// press over, and several fingers act at once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/ui/Button.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"

namespace {

using engine::Button;
using engine::Vector2;

// Record the pointer events they receive, in order: presses and clicks, or drags.
class PressRecorder : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerClickHandler {
 public:
  void OnPointerDown(engine::PointerEventData&) override { log.push_back("down"); }
  void OnPointerUp(engine::PointerEventData&) override { log.push_back("up"); }
  void OnPointerClick(engine::PointerEventData&) override { log.push_back("click"); }
  std::vector<std::string> log;
};
class DragRecorder : public engine::Component,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
 public:
  void OnBeginDrag(engine::PointerEventData&) override { log.push_back("begin"); }
  void OnDrag(engine::PointerEventData&) override { log.push_back("drag"); }
  void OnEndDrag(engine::PointerEventData&) override { log.push_back("end"); }
  std::vector<std::string> log;
};

class PointerEventsTest : public test::UIFixture {
 protected:
  // A 200 x 100 button at the centre of the screen, counting its clicks.
  Button* MakeButton(const std::string& name, engine::Component* parent, Vector2 position = {0, 0}) {
    engine::Image* image = MakeImage(name, parent, position, {200, 100});
    auto* button = image->GetGameObject()->AddComponent<Button>();
    // The name is captured by copy because the handler runs in later steps, when the caller's
    // string may be gone.
    button->OnClick.Add([this, name] { clicks.push_back(name); });
    return button;
  }
  std::vector<std::string> clicks;
};

TEST_F(PointerEventsTest, AClickReachesOnlyTheTopmostTarget) {
  struct Case {
    const char* name;
    int coverSorting;        // sorting order of the covering canvas (same canvas: 99)
    bool coverBlocks;        // the cover's canvas group blocks raycasts
    bool coverCatches;       // the cover's image is a raycast target
    bool buttonClicked;
  };
  // A cover shields the button when it is drawn above it and both flags are true. The last two
  // rows turn off one flag each: a change to either the group or the image is enough to let the
  // tap through.
  const Case cases[] = {
      {"a later sibling covers it", 99, true, true, false},
      {"a canvas drawn above covers it", 1, true, true, false},
      {"a canvas drawn below does not", -1, true, true, true},
      {"a group that lets the pointer through", 99, false, true, true},
      {"an image that catches nothing", 99, true, false, true},
  };
  for (const Case& c : cases) {
    clicks.clear();
    engine::Canvas* canvas = MakeCanvas("Canvas");
    MakeButton("Button", canvas);
    engine::Component* coverParent = canvas;
    // 99 leaves the cover on the button's own canvas, where being made later puts it on top. The
    // other values give it a separate canvas, so the sorting order decides: 1 puts it above the
    // button, -1 below.
    if (c.coverSorting != 99) coverParent = MakeCanvas("CoverCanvas", 1.0f, c.coverSorting);
    engine::Image* cover = MakeImage("Cover", coverParent, {0, 0}, {400, 300});
    cover->SetRaycastTarget(c.coverCatches);
    cover->GetGameObject()->AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(c.coverBlocks);
    Tap({500, 250});
    EXPECT_EQ(clicks.size(), c.buttonClicked ? 1u : 0u) << c.name;
    // Both canvases go, and a step runs, before the next row is built; a cover left behind would
    // still lie over (500, 250) and could spoil the next result.
    engine.Destroy(canvas->GetGameObject());
    if (coverParent != canvas) engine.Destroy(coverParent->GetGameObject());
    Step();
  }
}

// Both buttons have the same rectangle, and Front, made later, is on top. An empty click list
// therefore shows two things: Front did not react, and the tap did not fall through to Behind.
TEST_F(PointerEventsTest, DisabledButtonsIgnoreClicksAndStillShieldWhatIsBehind) {
  engine::Canvas* canvas = MakeCanvas();
  Button* behind = MakeButton("Behind", canvas);
  Button* front = MakeButton("Front", canvas);
  front->SetInteractable(false);
  Tap({500, 250});
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(front->CurrentState(), engine::Selectable::State::Disabled);

  // A group that is not interactable disables the buttons below it.
  front->SetInteractable(true);
  // The group sits on the canvas, above both buttons, while Front's own flag is true again, so it
  // is the group that has to stop the next click.
  auto* group = canvas->GetGameObject()->AddComponent<engine::CanvasGroup>();
  group->SetInteractable(false);
  Tap({500, 250});
  EXPECT_TRUE(clicks.empty());
  group->SetInteractable(true);
  Tap({500, 250});
  EXPECT_EQ(clicks, std::vector<std::string>{"Front"});
  (void)behind;
}

TEST_F(PointerEventsTest, AClickOnALabelReachesItsButtonAndNeedsTheReleaseOverIt) {
  engine::Canvas* canvas = MakeCanvas();
  Button* left = MakeButton("Left", canvas, {-250, 0});
  MakeButton("Right", canvas, {250, 0});
  // Anchors from (0, 0) to (1, 1) with no extra size stretch the label over the whole button, so
  // the tap lands on the label and has to be passed up to its parent.
  auto* label = MakeRect("Label", left, {0, 0}, {1, 1}, {0, 0}, {0, 0})->GetGameObject()->AddComponent<engine::Text>();
  label->SetText("Play");
  Tap({250, 250});
  EXPECT_EQ(clicks, std::vector<std::string>{"Left"});
  // Pressed on one, released on the other: neither is clicked.
  clicks.clear();
  pointer.Press(0, {250, 250});
  pointer.MoveTo(0, {750, 250});
  pointer.Release(0);
  Step(3);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(PointerEventsTest, ADragOfAParentTakesThePressOverFromTheChild) {
  engine::Canvas* canvas = MakeCanvas();
  engine::Image* list = MakeImage("List", canvas, {0, 0}, {600, 400});
  auto* listEvents = list->GetGameObject()->AddComponent<DragRecorder>();
  engine::Image* item = MakeImage("Item", list, {0, 0}, {200, 100});
  auto* itemEvents = item->GetGameObject()->AddComponent<PressRecorder>();
  pointer.Press(0, {500, 250});
  pointer.MoveTo(0, {503, 250});  // within the drag threshold
  pointer.MoveTo(0, {520, 250});
  pointer.MoveTo(0, {540, 250});
  // At x 540 the pointer is still over the item, which spans x 400..600, so it is the drag that
  // prevents the click and not a release somewhere else.
  pointer.Release(0);
  Step(6);
  // The item hears the press end when the drag begins, and no click.
  EXPECT_EQ(itemEvents->log, (std::vector<std::string>{"down", "up"}));
  // The 3 pixel move gives nothing. The move to 520 gives the begin and the first drag, the move
  // to 540 the second drag, and the release the end.
  EXPECT_EQ(listEvents->log, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
}

TEST_F(PointerEventsTest, TwoFingersPressTwoButtonsAtOnce) {
  engine::Canvas* canvas = MakeCanvas();
  Button* left = MakeButton("Left", canvas, {-250, 0});
  Button* right = MakeButton("Right", canvas, {250, 0});
  pointer.Press(0, {250, 250});
  pointer.Press(1, {750, 250});
  Step();
  EXPECT_EQ(left->CurrentState(), engine::Selectable::State::Pressed);
  EXPECT_EQ(right->CurrentState(), engine::Selectable::State::Pressed);
  // Finger 1 lifts first, in a step of its own, so the click order shows that a release is matched
  // to the button its own finger pressed.
  pointer.Release(1);
  Step();
  pointer.Release(0);
  Step();
  EXPECT_EQ(clicks, (std::vector<std::string>{"Right", "Left"}));
  // A lifted finger leaves no hover behind, so the state falls back to Normal rather than
  // Highlighted.
  EXPECT_EQ(left->CurrentState(), engine::Selectable::State::Normal);
}

TEST_F(PointerEventsTest, ThePlatformsTouchesAndMouseDriveTheInterfaceByDefault) {
  engine::Canvas* canvas = MakeCanvas();
  Button* button = MakeButton("Button", canvas);
  ui.SetPointerSource(nullptr);  // the platform's input
  // Input is shared static state, so whatever an earlier test scripted has to be cleared before
  // this one adds its own.
  engine::Input::Reset();
  auto frames = [this](int n) {
    for (int i = 0; i < n; ++i) {
      // BeginFrame comes before Step so that the interface works with the input of the same frame.
      engine::Input::BeginFrame();
      Step();
    }
  };
  engine::Input::Script().TapScreen({500, 250}, 3);
  frames(2);
  EXPECT_EQ(clicks, std::vector<std::string>{"Button"});
  // The mouse hovers without a button held, and its left button clicks.
  engine::Input::Script().MouseMove({520, 260});
  frames(1);
  EXPECT_EQ(button->CurrentState(), engine::Selectable::State::Highlighted);
  engine::Input::Script().MouseButton(0, true);
  engine::Input::Script().MouseButton(0, false, 1);
  frames(2);
  EXPECT_EQ(clicks.size(), 2u);
  engine::Input::Script().MouseMove({10, 10});
  frames(1);
  EXPECT_EQ(button->CurrentState(), engine::Selectable::State::Normal);
  engine::Input::Reset();
}

}  // namespace
