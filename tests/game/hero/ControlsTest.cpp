// Steering: keys and the on-screen joystick turned into a ground direction
// relative to the main camera, the joystick preferred while off centre, and
// the run's joystick resuming a frozen run at its press.

#include <gtest/gtest.h>

#include <cmath>

#include "HeroFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedPointerSource.h"
#include "engine/ui/UISystem.h"
#include "game/hero/CombinedControls.h"
#include "game/hero/RunJoystick.h"

namespace {

using engine::KeyCode;
using engine::Vector2;
using engine::Vector3;

// The fixture adds a 1000 x 500 screen and a scripted pointer to the hero's engine. Tests make the
// camera first, then the joystick if one is needed, then the hero, and bind the input with
// SetupInput. Keys and pointer are scripted between frames, and the result is read from the hero's
// controls, velocity or position.
class ControlsTest : public test::HeroFixture {
 protected:
  ControlsTest() {
    engine::Screen::SetSize(1000, 500);
    engine::Screen::ClearSafeArea();
    ui.SetPointerSource(&pointer);
    engine.AddSystem(&ui);
  }
  // The interface system is a member of this class and is destroyed before the base fixture, so it
  // must leave the engine here or the engine would keep a dangling pointer.
  ~ControlsTest() override { engine.RemoveSystem(&ui); }

  void MakeCamera(Vector3 euler) {
    auto* go = engine::GameObject::Create("Main Camera");
    go->GetTransform()->SetPosition(Vector3(0, 16, -13));
    go->GetTransform()->SetLocalEulerAngles(euler);
    go->AddComponent<engine::Camera>()->SetMain(true);
  }

  // The run's joystick over the left half of the screen; its background has a radius of 100.
  RunJoystick* MakeJoystick() {
    auto* canvasGo = engine::GameObject::Create("Canvas");
    canvasGo->AddComponent<engine::RectTransform>();
    // At a scale factor of 1 interface units equal screen pixels, so pointer positions can be
    // compared directly with rectangles and the background's radius.
    canvasGo->AddComponent<engine::CanvasScaler>()->SetConstantScaleFactor(1);
    canvasGo->AddComponent<engine::Canvas>();
    auto* area = Rect("Joystick", canvasGo->GetTransform(), {0, 0}, {0.5f, 1}, {0, 0});
    // The background is hidden until the press, so the press has to land on this area; its image
    // is fully transparent.
    area->GetGameObject()->AddComponent<engine::Image>()->SetColor(engine::Color::Clear());
    auto* background = Rect("Background", area->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200});
    auto* handle = Rect("Handle", background->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {80, 80});
    auto* joystick = area->GetGameObject()->AddComponent<RunJoystick>();
    joystick->SetBackground(background);
    joystick->SetHandle(handle);
    return joystick;
  }

  // With equal anchors the size delta is the rectangle's own size; with stretched anchors it is
  // added to the parent's share, so zero fills that share exactly.
  static engine::RectTransform* Rect(const std::string& name, engine::Transform* parent, Vector2 anchorMin,
                                     Vector2 anchorMax, Vector2 size) {
    auto* rt = engine::GameObject::Create(name, parent)->AddComponent<engine::RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetSizeDelta(size);
    return rt;
  }

  static Vector3 Velocity(Player* hero) { return hero->GetComponent<engine::Rigidbody>()->GetVelocity(); }

  engine::ScriptedPointerSource pointer;
  engine::UISystem ui;
};

struct CameraCase {
  const char* name;
  Vector3 cameraEuler;
  std::vector<KeyCode> keys;
  Vector3 world;   // expected heading on the ground
  Vector3 device;  // expected GlobalDirection
};

// Lets a failed case print its name instead of the raw bytes of the struct.
void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.name; }

class CameraRelativeTest : public ControlsTest, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CameraRelativeTest, KeysMoveTheHeroAlongTheCamerasAxesAtFullSpeed) {
  const CameraCase& c = GetParam();
  MakeCamera(c.cameraEuler);
  Player* hero = MakeHero();
  // Without a joystick the keys are the sole source of direction.
  hero->SetupInput(nullptr);
  for (KeyCode key : c.keys) engine::Input::Script().Press(key);
  Frame(4);

  const Vector3 v = Velocity(hero);
  // The heading is a unit vector and 5 is the hero's speed, so a diagonal is no faster than a
  // single key.
  EXPECT_NEAR(v.x, c.world.x * 5, 1e-4f);
  EXPECT_NEAR(v.y, 0, 1e-4f);
  EXPECT_NEAR(v.z, c.world.z * 5, 1e-4f);
  // The device direction ignores the camera and is not normalised: up and right together give (1,
  // 1, 0).
  EXPECT_EQ(hero->Controls()->GlobalDirection(), c.device);
  EXPECT_NEAR(glm::length(hero->LastNonZeroDirection() - c.world), 0, 1e-5f);
}

// Up and right under a 60 degree tilt give (1, 0, 0.5), normalised to about (0.894, 0, 0.447), so
// the velocity is about (4.47, 0, 2.24).
const float kCos60 = 0.5f;
INSTANTIATE_TEST_SUITE_P(
    Hero, CameraRelativeTest,
    ::testing::Values(
        CameraCase{"RightUnderAStraightCamera", {0, 0, 0}, {KeyCode::RightArrow}, {1, 0, 0}, {1, 0, 0}},
        CameraCase{"LeftIsTheTiltedCamerasLeft", {52, 0, 0}, {KeyCode::A}, {-1, 0, 0}, {-1, 0, 0}},
        CameraCase{"UpIsTheTiltedCamerasForwardOnTheGround", {52, 0, 0}, {KeyCode::W}, {0, 0, 1}, {0, 1, 0}},
        CameraCase{"CameraTurnedToPlusX", {0, 90, 0}, {KeyCode::UpArrow}, {1, 0, 0}, {0, 1, 0}},
        CameraCase{"RightOfACameraTurnedToPlusX", {30, 90, 0}, {KeyCode::D}, {0, 0, -1}, {1, 0, 0}},
        // The tilt shortens the forward share by its cosine before normalising.
        CameraCase{"DiagonalBendsTowardsTheSide",
                   {60, 0, 0},
                   {KeyCode::UpArrow, KeyCode::RightArrow},
                   glm::normalize(Vector3(1, 0, kCos60)),
                   {1, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlsTest, CombinedControlsPreferAnOffCentreJoystickAndKeepTheLastHeading) {
  MakeCamera({0, 0, 0});
  RunJoystick* stick = MakeJoystick();
  Player* hero = MakeHero();
  hero->SetupInput(stick);
  Frame();
  IPlayerControls* controls = hero->Controls();
  EXPECT_EQ(controls->LastNotZeroDirection(), Vector3(0, 0, 1)) << "before any movement";
  EXPECT_EQ(controls->Direction(), Vector3(0, 0, 0));

  // The key stays down through the whole drag, so the joystick has something to win over, and the
  // keys can take over at its release without a new press.
  engine::Input::Script().Press(KeyCode::LeftArrow);
  pointer.Press(0, {300, 200});
  // The background centres itself on the press, so this drag of 100 pixels is its full radius and
  // gives (0, 1) on the stick.
  pointer.MoveTo(0, {300, 300});  // straight up on the screen
  Frame(4);
  EXPECT_EQ(controls->Direction(), Vector3(0, 0, 1)) << "the joystick wins over the keys";
  EXPECT_NEAR(controls->GlobalDirection().y, 1, 1e-5f);
  EXPECT_FLOAT_EQ(controls->GlobalDirection().x, 0);

  pointer.Release(0);
  Frame(2);
  EXPECT_EQ(controls->Direction(), Vector3(-1, 0, 0)) << "the keys once the joystick is at rest";
  engine::Input::Script().Release(KeyCode::LeftArrow);
  Frame(2);
  EXPECT_EQ(controls->Direction(), Vector3(0, 0, 0));
  // The last heading outlives the input, so code that needs a direction still has one while the
  // hero stands still.
  EXPECT_EQ(controls->LastNotZeroDirection(), Vector3(-1, 0, 0));
  EXPECT_EQ(Velocity(hero), Vector3(0, 0, 0));
}

TEST_F(ControlsTest, OnlyThePressOfTheJoystickResumesAFrozenRun) {
  MakeCamera({52, 0, 0});
  RunJoystick* stick = MakeJoystick();
  Player* hero = MakeHero();
  hero->SetupInput(stick);
  Frame();
  engine::GameObject* background = stick->GetBackground()->GetGameObject();
  EXPECT_FALSE(background->IsActiveSelf()) << "hidden until pressed";

  // A level-up choice has frozen the run; keys alone do not bring it back.
  engine::Time::SetTimeScale(0);
  // Taken while frozen; the hero does not move before the press, so the same point also serves as
  // the start of the drag below.
  const Vector3 start = hero->GetTransform()->GetPosition();
  engine::Input::Script().Press(KeyCode::RightArrow);
  Frame(30);
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  EXPECT_EQ(hero->GetTransform()->GetPosition(), start);
  // With the key up, the movement measured later can come from the drag alone.
  engine::Input::Script().Release(KeyCode::RightArrow);
  Frame();

  pointer.Press(0, {300, 200});
  Frame();
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_TRUE(background->IsActiveSelf());
  EXPECT_EQ(stick->GetBackground()->GetWorldRect().Center(), Vector2(300, 200));

  // From the press on the hero follows the drag: down-left on the screen.
  pointer.MoveTo(0, {250, 150});
  Frame(30);
  const Vector3 moved = hero->GetTransform()->GetPosition() - start;
  EXPECT_LT(moved.x, -0.5f);
  EXPECT_LT(moved.z, -0.5f);
  // The drag is (-50, -50), and the tilt scales the forward share by cos 52, about 0.616.
  // Normalising scales both axes alike, so the ratio of the distances moved is that cosine
  // whatever the speed.
  EXPECT_NEAR(moved.z / moved.x, std::cos(glm::radians(52.0f)), 1e-3f) << "a 45 degree drag, bent by the tilt";
  EXPECT_EQ(engine::Time::TimeScale(), 1);

  pointer.Release(0);
  Frame();
  EXPECT_FALSE(background->IsActiveSelf());
  EXPECT_EQ(stick->Direction(), Vector2(0, 0));
}

}  // namespace
