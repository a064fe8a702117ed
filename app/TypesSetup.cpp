/*
 * Wires the executable's component types and world-wide systems into the engine. AppSystems owns
 * the four systems while the engine is handed plain pointers to them, so they are added on
 * construction and taken out again before they are freed. Drawing and presenting are separate: the
 * systems draw, and EndFrame presents the result.
 */
#include "app/TypesSetup.h"

#include "app/Sandbox.h"
#include "app/StressLoad.h"

#include <SDL.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"
#include "game/GameRegistration.h"

void RegisterAllTypes() {
  RegisterGameTypes();
  RegisterSandboxTypes();
  RegisterStressTypes();
}

AppSystems::AppSystems(engine::Engine& engine, engine::Platform& platform, bool headless)
    : _engine(engine), _platform(platform) {
  _physics = std::make_unique<engine::PhysicsWorld>();
  _navMesh = std::make_unique<engine::NavMesh>();
  _render = std::make_unique<engine::RenderSystem>(platform.Renderer());
  _ui = std::make_unique<engine::UISystem>();
  _ui->SetRenderer(platform.Renderer());
  _engine.AddSystem(_physics.get());
  _engine.AddSystem(_navMesh.get());
  _engine.AddSystem(_render.get());
  _engine.AddSystem(_ui.get());
}

// The body runs before the members are destroyed, so the engine lets go of each system while it
// still exists.
AppSystems::~AppSystems() {
  _engine.RemoveSystem(_ui.get());
  _engine.RemoveSystem(_render.get());
  _engine.RemoveSystem(_navMesh.get());
  _engine.RemoveSystem(_physics.get());
}

void AppSystems::ApplyPhysicsSettings(const std::string& path) {
  engine::LoadReport report;
  auto settings = engine::AssetDatabase::Current()->Load<engine::PhysicsSettings>(path, report);
  report.Log();
  // The report is logged either way; if the load fails, the physics world keeps the settings it
  // had.
  if (settings) _physics->ApplySettings(*settings);
}

void AppSystems::SetDrawEveryFrame(bool every) { _render->SetDrawEveryFrame(every); }

void AppSystems::EndFrame() {
  // A frame that drew nothing is not presented.
  if (_render->DrewThisFrame()) _platform.Present();
}

void AppSystems::DrawNow() {
  _render->DrawNow();
  // The interface comes second so that it lies over the world.
  _ui->Draw();
}
