#pragma once
// The interface's engine system: each frame it reads the pointers, lays the
// canvases out, sends pointer events to the topmost raycast target under
// each pointer (after Update, in AfterUpdate), and in Render lays out again
// and draws every root canvas over the world in sorting order, batched by
// texture, with the navigation's focus frame on top. Without a renderer it
// lays out and routes input but draws
// nothing, so headless runs behave the same. With a world renderer running
// (RenderSystem) it draws in the frames that the world was drawn in, which
// the application then presents.
//
// Order() is kRenderOrder (1000): it runs after the world's renderer, so the
// interface is drawn last. One UISystem is current at a time (the last one
// made); interface components reach shared resources through it.

#include <memory>
#include <vector>

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/ui/InputPointerSource.h"
#include "engine/ui/PointerEventRouter.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/UIBatch.h"
#include "engine/ui/UILayoutPass.h"
#include "engine/ui/UINavigation.h"
#include "engine/ui/UIResources.h"

namespace engine {

class Canvas;
class Graphic;

class UISystem final : public EngineSystem {
 public:
  static constexpr int kRenderOrder = 1000;

  UISystem();
  ~UISystem() override;
  UISystem(const UISystem&) = delete;
  static UISystem* Current();

  int Order() const override { return kRenderOrder; }
  void AfterUpdate() override;
  void Render() override;

  void SetRenderer(SDL_Renderer* renderer) { _resources.SetRenderer(renderer); }
  SDL_Renderer* GetRenderer() const { return _resources.Renderer(); }
  // The source of pointer snapshots (not owned); by default, and after
  // SetPointerSource(nullptr), the platform's input (engine::Input).
  void SetPointerSource(IPointerSource* source) { _source = source ? source : &_input; }
  IPointerSource* GetPointerSource() const { return _source; }
  // This frame's pointers, polled once per frame by whoever asks first.
  const std::vector<PointerState>& Pointers();

  // The shared resources, with the sprite library following the asset
  // database's content roots.
  UIResources& Resources();
  // Pixels a pressed pointer must travel before a drag begins (default 10,
  // scaled with the display's dots per inch above 160).
  float GetDragThreshold() const;
  void SetDragThreshold(float pixels) { _dragThreshold = pixels; }

  // Lays every root canvas out now and lists its elements.
  void UpdateLayout();
  // Lays out and draws now into the renderer (screenshots call this on
  // frames that the loop does not draw).
  void Draw();
  // The topmost element under a screen point that catches the pointer, from
  // the last layout; null when nothing does.
  Graphic* Raycast(const Vector2& screen) const;
  // Every element under the point that catches the pointer, topmost first.
  std::vector<Graphic*> RaycastAll(const Vector2& screen) const;

  const std::vector<UIElement>& Elements() const { return _elements; }
  UIBatch& Batch() { return _batch; }
  // Keyboard and gamepad navigation (runs after the pointer events).
  UINavigation& Navigation() { return _navigation; }

 private:
  bool Hits(const UIElement& e, const Vector2& screen) const;

  UIResources _resources;
  UIBatch _batch;
  PointerEventRouter _router;
  UINavigation _navigation;
  InputPointerSource _input;
  IPointerSource* _source = &_input;
  std::vector<PointerState> _pointers;
  int64_t _polledFrame = -1;
  std::vector<UIElement> _elements;  // all root canvases, drawing order
  float _dragThreshold = 10;
  UISystem* _previous = nullptr;
};

}  // namespace engine
