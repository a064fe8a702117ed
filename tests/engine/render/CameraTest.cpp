// The tilted game camera's conversions: world points to the screen and back
// onto the ground, viewport points, rays above the horizon.

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/Screen.h"
#include "support/EngineFixture.h"

namespace {

// Checks the camera's conversions in two groups. CameraTest runs the same two round trips for each
// listed pose, from world to screen and back to the ground, and from the screen's corners to the
// ground and back. CameraBasicsTest uses one fixed pose whose results can be worked out by hand,
// and also covers rays that miss the ground and the choice of the main camera. Both fixtures set
// the shared screen size before they build their camera.
struct CameraCase {
  const char* name;
  engine::Vector3 position;
  engine::Vector3 euler;  // degrees
  float fov;
  engine::Vector4 viewport;
  int width, height;
};

class CameraTest : public test::EngineFixture, public ::testing::WithParamInterface<CameraCase> {
 protected:
  void SetUp() override {
    engine::RegisterRenderTypes();
    const CameraCase& c = GetParam();
    engine::Screen::SetSize(c.width, c.height);
    auto* go = engine::GameObject::Create("Main Camera");
    go->GetTransform()->SetPosition(c.position);
    go->GetTransform()->SetEulerAngles(c.euler);
    camera = go->AddComponent<engine::Camera>();
    camera->SetFieldOfView(c.fov);
    camera->SetViewportRect(c.viewport);
  }
  // The screen size is static and outlives the test, so a portrait case such as 720 x 1280 would
  // otherwise carry over into whatever runs next.
  void TearDown() override { engine::Screen::SetSize(1280, 720); }
  engine::Camera* camera = nullptr;
};

TEST_P(CameraTest, GroundPointsGoToTheScreenAndBack) {
  const CameraCase& c = GetParam();
  const engine::Vector3 grounds[] = {{0, 0, 0}, {3, 0, 2}, {-4.5f, 0, -1}, {1, 0, 6}};
  for (const auto& g : grounds) {
    // Moves the points to the ground 8 units ahead of the camera in z, whatever its position. For
    // GameTilt at z -9, the point {3, 0, 2} becomes {3, 0, 1}.
    const engine::Vector3 p = g + engine::Vector3(c.position.x, 0, c.position.z + 8);
    const engine::Vector3 s = camera->WorldToScreenPoint(p);
    ASSERT_GT(s.z, 0) << "in front of the camera";
    engine::Vector3 back;
    // Only x and y are passed on. The depth is dropped, so the plane y = 0 alone has to fix the
    // point.
    ASSERT_TRUE(camera->ScreenPointToGround({s.x, s.y}, back));
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, 0.0f, 1e-6f);
    EXPECT_NEAR(back.z, p.z, 1e-3f);
    // The same through the viewport and with the depth the camera reported.
    const engine::Vector3 v = camera->WorldToViewportPoint(p);
    const engine::Vector3 w = camera->ViewportToWorldPoint(v);
    EXPECT_NEAR(glm::distance(w, p), 0.0f, 1e-3f);
    const engine::Vector3 sv = camera->ViewportToScreenPoint(v);
    EXPECT_NEAR(sv.x, s.x, 1e-2f);
    EXPECT_NEAR(sv.y, s.y, 1e-2f);
  }
}

TEST_P(CameraTest, ScreenCornersMeetTheGroundInsideTheView) {
  // The four corners of the camera's rectangle, cast to the ground and
  // projected again, land where they started.
  const engine::Vector4 r = camera->View().pixelRect;
  // The rectangle is x, y, width and height, and each corner is taken one pixel inside it. A
  // viewport of {0.25, 0.1, 0.5, 0.8} on 1920 x 1080 gives x from 481 to 1439 and y from 109 to
  // 971.
  const engine::Vector2 corners[] = {{r.x + 1, r.y + 1}, {r.x + r.z - 1, r.y + 1}, {r.x + 1, r.y + r.w - 1},
                                     {r.x + r.z - 1, r.y + r.w - 1}};
  for (const auto& corner : corners) {
    engine::Vector3 g;
    // This needs a pitch larger than half the field of view, or the upper corners look over the
    // horizon. TurnedAndOffCentre has the least to spare: 40 - 30 leaves 10 degrees.
    ASSERT_TRUE(camera->ScreenPointToGround(corner, g));
    const engine::Vector3 s = camera->WorldToScreenPoint(g);
    EXPECT_NEAR(s.x, corner.x, 0.05f);
    EXPECT_NEAR(s.y, corner.y, 0.05f);
  }
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraTest,
    ::testing::Values(CameraCase{"GameTilt", {0, 12, -9}, {55, 0, 0}, 40, {0, 0, 1, 1}, 1280, 720},
                      CameraCase{"Steep", {2, 20, -3}, {80, 0, 0}, 30, {0, 0, 1, 1}, 720, 1280},
                      CameraCase{"TurnedAndOffCentre", {-5, 8, -10}, {40, 25, 0}, 60, {0.25f, 0.1f, 0.5f, 0.8f}, 1920,
                                 1080}),
    [](const auto& info) { return std::string(info.param.name); });

class CameraBasicsTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    engine::RegisterRenderTypes();
    engine::Screen::SetSize(1280, 720);
    auto* go = engine::GameObject::Create("Main Camera");
    go->GetTransform()->SetPosition({0, 10, -10});
    go->GetTransform()->SetEulerAngles({45, 0, 0});
    camera = go->AddComponent<engine::Camera>();
  }
  engine::Camera* camera = nullptr;
};

TEST_F(CameraBasicsTest, RightOnTheGroundIsRightOnTheScreenAndFartherIsHigher) {
  const engine::Vector3 centre = camera->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 640, 1e-3f) << "the looked-at point is in the middle";
  EXPECT_NEAR(centre.y, 360, 1e-3f);
  EXPECT_NEAR(centre.z, std::sqrt(200.0f), 1e-3f) << "z is the depth along the view";
  EXPECT_GT(camera->WorldToScreenPoint({1, 0, 0}).x, centre.x);
  EXPECT_GT(camera->WorldToScreenPoint({0, 0, 1}).y, centre.y);
  // The offset from the camera is (0, -10, -20). Along the 45 degree view that gives 7.07 - 14.14,
  // a depth of about -7.07.
  EXPECT_LT(camera->WorldToScreenPoint({0, 0, -30}).z, 0) << "behind the camera";
}

TEST_F(CameraBasicsTest, ARayAboveTheHorizonMissesTheGround) {
  engine::Vector3 p;
  // Tilted 45 degrees with a 40 degree view, the top edge still looks down.
  EXPECT_TRUE(camera->ViewportPointToGround({0.5f, 1.0f}, p));
  // With half the view being 20 degrees, the top edge now points 15 degrees above the horizon and
  // the bottom edge 25 below it.
  camera->GetTransform()->SetEulerAngles({5, 0, 0});
  EXPECT_FALSE(camera->ViewportPointToGround({0.5f, 1.0f}, p)) << "looking over the horizon";
  EXPECT_TRUE(camera->ViewportPointToGround({0.5f, 0.0f}, p));
}

TEST_F(CameraBasicsTest, MainIsTheFirstEnabledMainCamera) {
  EXPECT_EQ(engine::Camera::Main(), camera);
  // A new camera counts as a main camera by default, so this one stands ready but does not
  // displace the first.
  auto* other = engine::GameObject::Create("Other")->AddComponent<engine::Camera>();
  EXPECT_EQ(engine::Camera::Main(), camera);
  camera->GetGameObject()->SetActive(false);
  EXPECT_EQ(engine::Camera::Main(), other);
  other->SetMain(false);
  EXPECT_EQ(engine::Camera::Main(), nullptr);
}

}  // namespace
