/*
 * Keeps one flat list of interface elements in drawing order and uses it both for drawing and,
 * read backwards, for finding what lies under a pointer. AfterUpdate rebuilds the list, routes
 * this frame's pointers against it and then runs navigation. Draw rebuilds it again, so changes
 * that handlers made show in the same frame. Raycasts answer from the last rebuild, so a caller
 * that has just changed the layout must call UpdateLayout first.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
UISystem* g_current = nullptr;
}

UISystem::UISystem() : _previous(g_current) { g_current = this; }

UISystem::~UISystem() {
  if (g_current == this) g_current = _previous;
}

UISystem* UISystem::Current() { return g_current; }

UIResources& UISystem::Resources() {
  // The roots are handed over on each call, so callers should come through here rather than keep
  // the reference while the database changes.
  if (AssetDatabase* db = AssetDatabase::Current()) _resources.Sprites().SetRoots(db->Roots());
  return _resources;
}

const std::vector<PointerState>& UISystem::Pointers() {
  const int64_t frame = Time::FrameCount();
  // _polledFrame starts at -1, so the first call in frame 0 still polls.
  if (frame != _polledFrame) {
    _polledFrame = frame;
    _pointers.clear();
    if (_source) _source->Poll(_pointers);
  }
  return _pointers;
}

float UISystem::GetDragThreshold() const {
  // At 240 dots per inch the default 10 becomes 15; at 96 the factor is held at 1 and it stays 10.
  return _dragThreshold * std::max(1.0f, Screen::Dpi() / 160.0f);
}

void UISystem::UpdateLayout() {
  _elements.clear();
  for (Canvas* canvas : Canvas::RootCanvasesInOrder()) UILayoutPass::Run(*canvas, _elements);
}

bool UISystem::Hits(const UIElement& e, const Vector2& screen) const {
  const Graphic* g = e.graphic;
  if (!e.blocksRaycasts || !g->IsRaycastTarget() || !g->IsActiveAndEnabled()) return false;
  const glm::mat4& m = e.toScreen;
  const float a = m[0][0], b = m[0][1], c = m[1][0], d = m[1][1];
  const float det = a * d - b * c;
  // A canvas scaled to nothing has no inverse, so it cannot be hit.
  if (std::abs(det) < 1e-12f) return false;
  const float x = screen.x - m[3][0], y = screen.y - m[3][1];
  // Applies the inverse of the 2x2 part by hand. With scale 2 and translation 100, screen x 140
  // gives local x 20.
  const Vector2 local((d * x - c * y) / det, (-b * x + a * y) / det);
  return g->HitTest(local, e.rect);
}

Graphic* UISystem::Raycast(const Vector2& screen) const {
  for (auto it = _elements.rbegin(); it != _elements.rend(); ++it) {
    if (Hits(*it, screen)) return it->graphic;
  }
  return nullptr;
}

std::vector<Graphic*> UISystem::RaycastAll(const Vector2& screen) const {
  std::vector<Graphic*> out;
  for (auto it = _elements.rbegin(); it != _elements.rend(); ++it) {
    if (Hits(*it, screen)) out.push_back(it->graphic);
  }
  return out;
}

void UISystem::AfterUpdate() {
  // Layout runs every frame, drawn or not, so positions read the same in
  // headless runs.
  UpdateLayout();
  const std::vector<PointerState>& pointers = Pointers();
  // With no pointers left, the router still runs while it counts a press, so it learns that the
  // pointer is gone.
  if (!pointers.empty() || _router.PressCount() > 0) {
    // Handlers may change the layout; the raycast keeps this frame's snapshot.
    const std::vector<PointerState> copy = pointers;
    _router.Process(copy, [this](const Vector2& p) { return Raycast(p); }, GetDragThreshold());
  }
  _navigation.Update(*this);
}

void UISystem::Render() {
  if (!GetRenderer()) return;
  // Headless runs draw only the frames they need; follow the world's choice.
  if (RenderSystem* world = RenderSystem::Current(); world && !world->DrewThisFrame()) return;
  Draw();
}

void UISystem::Draw() {
  UpdateLayout();
  SDL_Renderer* renderer = GetRenderer();
  if (!renderer) return;
  _resources.SetFrame(Time::FrameCount());
  _batch.Begin(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  GraphicContext ctx;
  ctx.resources = &Resources();
  for (const UIElement& e : _elements) {
    Graphic* g = e.graphic;
    const Color& base = g->GetColor();
    const Color& tint = g->GetStateTint();
    // The element's alpha scales only the alpha channel; a product of 0 skips the element before
    // it adds to the batch.
    ctx.color = Color(base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a * e.alpha);
    if (ctx.color.a <= 0) continue;
    ctx.toScreen = e.toScreen;
    ctx.rect = e.rect;
    ctx.canvasScale = e.canvasScale;
    _batch.BeginElement();
    g->Populate(_batch, ctx);
  }
  _navigation.Draw(_batch);
  _batch.Flush(renderer);
  _resources.EndFrame();
}

}  // namespace engine
