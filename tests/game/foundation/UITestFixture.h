#pragma once
// An engine with the interface system, a scripted pointer and a 1080 x 2340
// portrait screen, for the screen framework's tests.

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedPointerSource.h"
#include "engine/ui/UIRegistration.h"
#include "engine/ui/UISystem.h"
#include "game/foundation/FoundationRegistration.h"
#include "support/EngineFixture.h"

namespace test {

class UITestFixture : public EngineFixture {
 protected:
  UITestFixture() {
    engine::Screen::SetSize(1080, 2340);
    engine::Screen::ClearSafeArea();
    engine::RegisterUITypes();
    RegisterFoundationTypes();
    ui.SetPointerSource(&pointer);
    engine.AddSystem(&ui);
    auto* go = engine::GameObject::Create("Canvas");
    go->AddComponent<engine::RectTransform>();
    scaler = go->AddComponent<engine::CanvasScaler>();
    canvas = go->AddComponent<engine::Canvas>();
  }
  ~UITestFixture() override {
    engine::Screen::ClearSafeArea();
    engine.RemoveSystem(&ui);
  }

  // A stretched panel object under parent (the canvas by default).
  engine::GameObject* MakePanel(const std::string& name, engine::Transform* parent = nullptr) {
    auto* go = engine::GameObject::Create(name, parent ? parent : canvas->GetTransform());
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    return go;
  }

  engine::ScriptedPointerSource pointer;
  engine::UISystem ui;
  engine::Canvas* canvas = nullptr;
  engine::CanvasScaler* scaler = nullptr;
};

}  // namespace test
