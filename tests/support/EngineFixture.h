#pragma once
// A real engine with one empty loaded scene and a manual clock, for tests of
// behaviour. Step() runs whole frames of a fixed real delta.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace test {

class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture() { scene = engine.Scenes().CreateScene("Test"); }

  void Step(int frames = 1, float dt = 1.0f / 60.0f) { engine.StepFrames(frames, dt); }
  // Frames of dt until at least `seconds` of game time have passed.
  void StepSeconds(float seconds, float dt = 1.0f / 60.0f) {
    const double until = engine::Time::GameTimeDouble() + seconds;
    while (engine::Time::GameTimeDouble() < until - 1e-9) engine.Frame(dt);
  }

  engine::Engine engine;
  engine::Scene* scene = nullptr;
};

// The folder of the game's authored content, and of test fixtures.
inline std::string ContentDir() { return HF_TEST_CONTENT_DIR; }
inline std::string FixtureDir() { return HF_TEST_FIXTURE_DIR; }
// What the build makes from the content (sprite atlases, sounds, fonts).
inline std::string GeneratedContentDir() { return HF_TEST_GENERATED_DIR; }

}  // namespace test
