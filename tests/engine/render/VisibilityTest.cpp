// OnBecameVisible / OnBecameInvisible as renderers enter and leave every
// camera's view, without drawing anything.

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

namespace {

// Switches itself off while unseen and on again when seen, as the game's
// bobbing pick-ups do; counts the calls.
class SeenCounter : public engine::Component {
 public:
  void OnBecameVisible() override {
    ++visible;
    SetEnabled(true);
  }
  void OnBecameInvisible() override {
    ++invisible;
    SetEnabled(false);
  }
  int visible = 0;
  int invisible = 0;
};

class VisibilityTest : public test::EngineFixture {
 protected:
  VisibilityTest() {
    engine::RegisterRenderTypes();
    engine.AddSystem(&render);
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->GetTransform()->SetPosition({0, 10, -10});
    cam->GetTransform()->SetEulerAngles({45, 0, 0});
    camera = cam->AddComponent<engine::Camera>();
    pickup = engine::GameObject::Create("Pickup");
    pickup->AddComponent<engine::SpriteRenderer>();
    counter = pickup->AddComponent<SeenCounter>();
  }
  ~VisibilityTest() override { engine.RemoveSystem(&render); }

  engine::RenderSystem render;  // no SDL renderer: nothing is drawn
  engine::Camera* camera = nullptr;
  engine::GameObject* pickup = nullptr;
  SeenCounter* counter = nullptr;
};

TEST_F(VisibilityTest, CallbacksFollowTheViewOncePerChange) {
  Step(1);
  EXPECT_EQ(counter->visible, 1);
  Step(3);
  EXPECT_EQ(counter->visible, 1) << "once, not every frame";

  pickup->GetTransform()->SetPosition({40, 0, 0});
  Step(1);
  EXPECT_EQ(counter->invisible, 1);
  EXPECT_FALSE(counter->IsEnabled()) << "switched itself off";

  pickup->GetTransform()->SetPosition({0, 0, 1});
  Step(1);
  EXPECT_EQ(counter->visible, 2) << "a disabled component still hears it";
  EXPECT_TRUE(counter->IsEnabled());

  // Behind the camera counts as unseen too.
  pickup->GetTransform()->SetPosition({0, 0, -30});
  Step(1);
  EXPECT_EQ(counter->invisible, 2);
}

TEST_F(VisibilityTest, APooledObjectGoesUnseenWhenPutAwayAndSeenWhenTakenOut) {
  Step(1);
  ASSERT_EQ(counter->visible, 1);
  pickup->SetActive(false);
  EXPECT_EQ(counter->invisible, 1) << "put away while on screen";
  pickup->GetTransform()->SetPosition({40, 0, 0});
  pickup->SetActive(true);
  Step(2);
  EXPECT_EQ(counter->visible, 1) << "taken out off screen: stays unseen";
  pickup->GetTransform()->SetPosition({0, 0, 0});
  Step(1);
  EXPECT_EQ(counter->visible, 2);
}

TEST_F(VisibilityTest, AnyCameraThatSeesItMakesItVisible) {
  // A second camera looking elsewhere keeps the object seen after the first loses it.
  auto* other = engine::GameObject::Create("Side Camera");
  other->GetTransform()->SetPosition({40, 10, -10});
  other->GetTransform()->SetEulerAngles({45, 0, 0});
  auto* side = other->AddComponent<engine::Camera>();
  side->SetMain(false);
  Step(1);
  ASSERT_EQ(counter->visible, 1);
  pickup->GetTransform()->SetPosition({40, 0, 0});
  Step(1);
  EXPECT_EQ(counter->invisible, 0);
  // A camera's culling mask leaves out whole layers.
  side->SetCullingMask(~(1 << 9));
  pickup->SetLayer(9);
  Step(1);
  EXPECT_EQ(counter->invisible, 1);
}


TEST_F(VisibilityTest, UnwatchedRenderersAnswerWhenAskedAndALateListenerIsHeard) {
  auto* rock = engine::GameObject::Create("Rock");
  auto* sprite = rock->AddComponent<engine::SpriteRenderer>();
  Step(1);
  EXPECT_FALSE(sprite->IsWatched()) << "nothing on the rock listens";
  EXPECT_TRUE(sprite->IsVisible()) << "worked out when asked";
  EXPECT_EQ(render.LastStats().visible, 2) << "the rock and the pick-up";
  rock->GetTransform()->SetPosition({40, 0, 0});
  EXPECT_FALSE(sprite->IsVisible());

  // A listener added to the live object: the next pass follows the renderer.
  rock->GetTransform()->SetPosition({0, 0, 0});
  auto* late = rock->AddComponent<SeenCounter>();
  Step(1);
  EXPECT_TRUE(sprite->IsWatched());
  EXPECT_EQ(late->visible, 1);
  rock->GetTransform()->SetPosition({40, 0, 0});
  Step(1);
  EXPECT_EQ(late->invisible, 1);
}

}  // namespace
