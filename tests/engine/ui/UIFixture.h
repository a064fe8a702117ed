#pragma once
// A real engine with the interface system, a scripted pointer and a screen of
// 1000 x 500 pixels, plus helpers that build canvases and elements. Frames
// are stepped by hand; pointer actions queued now take effect one per frame.

#include <SDL.h>

#include <filesystem>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedPointerSource.h"
#include "engine/ui/UIRegistration.h"
#include "engine/ui/UISystem.h"
#include "support/EngineFixture.h"

namespace test {

class UIFixture : public EngineFixture {
 protected:
  UIFixture() {
    engine::Screen::SetSize(1000, 500);
    engine::Screen::ClearSafeArea();
    engine::RegisterUITypes();
    assets.SetRoots({ContentDir(), GeneratedContentDir()});
    ui.SetPointerSource(&pointer);
    engine.AddSystem(&ui);
  }
  ~UIFixture() override { engine.RemoveSystem(&ui); }

  // A root canvas with a constant scale factor.
  engine::Canvas* MakeCanvas(const std::string& name = "Canvas", float scale = 1.0f, int sortingOrder = 0) {
    auto* go = engine::GameObject::Create(name);
    go->AddComponent<engine::RectTransform>();
    auto* scaler = go->AddComponent<engine::CanvasScaler>();
    scaler->SetConstantScaleFactor(scale);
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    return canvas;
  }

  // An element under parent: anchors, pivot, anchored position and size delta.
  engine::RectTransform* MakeRect(const std::string& name, engine::Component* parent,
                                  engine::Vector2 anchorMin = {0.5f, 0.5f}, engine::Vector2 anchorMax = {0.5f, 0.5f},
                                  engine::Vector2 position = {0, 0}, engine::Vector2 size = {100, 100},
                                  engine::Vector2 pivot = {0.5f, 0.5f}) {
    auto* go = engine::GameObject::Create(name, parent->GetTransform());
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
  }

  // A centred square image of the given size.
  engine::Image* MakeImage(const std::string& name, engine::Component* parent, engine::Vector2 position,
                           engine::Vector2 size) {
    auto* rt = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return rt->GetGameObject()->AddComponent<engine::Image>();
  }

  // Screen point of a rectangle's centre.
  static engine::Vector2 CentreOf(engine::Component* c) {
    return c->GetComponent<engine::RectTransform>()->GetWorldRect().Center();
  }

  void Tap(engine::Vector2 at, int id = 0) {
    pointer.Tap(id, at);
    Step(2);
  }

  engine::AssetDatabase assets;
  engine::ScriptedPointerSource pointer;
  engine::UISystem ui;
};

}  // namespace test
