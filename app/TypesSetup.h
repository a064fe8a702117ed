#pragma once
// What the executable sets up around the engine: every module's types, and
// the world-wide systems (physics, navigation, drawing, interface) in the
// order the frame needs them.

#include <memory>
#include <string>

namespace engine {
class Engine;
class Platform;
class PhysicsWorld;
class NavMesh;
class RenderSystem;
class UISystem;
}  // namespace engine

// The game's types (RegisterGameTypes) and the engine sandbox's.
void RegisterAllTypes();

class AppSystems {
 public:
  AppSystems(engine::Engine& engine, engine::Platform& platform, bool headless);
  ~AppSystems();

  // The game's physics set-up (which layers never meet) from its content file.
  void ApplyPhysicsSettings(const std::string& path);
  // Headless runs draw only the frames a screenshot needs.
  void SetDrawEveryFrame(bool every);
  // Shows what the frame drew (when it drew).
  void EndFrame();
  // Draws the current state now (for a screenshot after the last frame).
  void DrawNow();

 private:
  engine::Engine& _engine;
  engine::Platform& _platform;
  std::unique_ptr<engine::PhysicsWorld> _physics;
  std::unique_ptr<engine::NavMesh> _navMesh;
  std::unique_ptr<engine::RenderSystem> _render;
  std::unique_ptr<engine::UISystem> _ui;
};
