#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LookAhead.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
RenderSystem* g_current = nullptr;

// Renderers lie scattered in memory: the pass asks for the objects of the
// ones a few places ahead before it projects them, in stages, each reading
// what the one before brought in: the renderer (the lines a sprite's
// projection reads), then its object's layer and its Transform, then the
// Transform's parent.
constexpr size_t kAhead = 8;
HF_LOOK_AHEAD void PrefetchAhead(const std::vector<Renderer*>& seen, size_t i) {
  const size_t n = seen.size();
  if (i + 2 * kAhead < n) {
    const char* r = reinterpret_cast<const char*>(seen[i + 2 * kAhead]);
    for (int line = 0; line < 4; ++line) __builtin_prefetch(r + 64 * line);
  }
  if (i + kAhead < n) {
    const GameObject* go = seen[i + kAhead]->GetGameObject();
    go->PrefetchActivation();  // the layer's line and the Transform's parent
    __builtin_prefetch(&go->GetTransform()->GetLocalPosition());
  }
  if (i + kAhead / 2 < n) {
    if (const Transform* parent = seen[i + kAhead / 2]->GetTransform()->GetParent()) {
      __builtin_prefetch(&parent->GetLocalPosition());
      __builtin_prefetch(parent->ParentAddress());
    }
  }
}

bool SameView(const CameraView& a, const CameraView& b) { return std::memcmp(&a, &b, sizeof(CameraView)) == 0; }
}  // namespace

RenderSystem::RenderSystem(SDL_Renderer* renderer) : _renderer(renderer), _previous(g_current) {
  g_current = this;
  if (_renderer) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) == 0) {
      Screen::SetSize(w, h);
      // Double-size sprite pages pay off on tall screens only.
      _library.SetHighResolution(h > 1200);
    }
  }
  _library.SetRenderer(_renderer);
}

RenderSystem::~RenderSystem() {
  _library.Clear();
  if (_renderer) RenderTexture::ReleaseAllOf(_renderer);
  if (g_current == this) g_current = _previous;
}

RenderSystem* RenderSystem::Current() { return g_current; }

void RenderSystem::AfterUpdate() {
  const float dt = Time::DeltaTime();
  const float realDt = Time::UnscaledDeltaTime();
  Animator::AdvanceAll(dt, realDt);
  // By index, re-reading the list: a tick may switch renderers on or off.
  const auto& ticking = Renderer::TickingRenderers();
  for (size_t i = 0; i < ticking.size(); ++i) ticking[i]->Tick(dt);
}

void RenderSystem::Render() {
  if (_renderer) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) == 0) Screen::SetSize(w, h);
  }
  _brain.Step(Time::DeltaTime());
  const bool draw = _renderer && (_drawEveryFrame || _drawRequested);
  _drawRequested = false;
  Pass(draw, true);
  _drewThisFrame = draw;
}

void RenderSystem::DrawNow() {
  if (!_renderer) return;
  Pass(true, false);
}

void RenderSystem::Pass(bool draw, bool notify) {
  // input: enabled cameras and renderers
  // in/out state: each watched renderer's visible flag; which renderers are
  //   watched (looked at again once listeners were added at run time)
  // output: the drawn frame (when draw) and the visibility callbacks (when notify)
  if (notify && GameObject::VisibilityListenerAdds() != _listenerAdds) {
    _listenerAdds = GameObject::VisibilityListenerAdds();
    for (Renderer* r : Renderer::AllRenderers()) r->RefreshWatch();
  }
  std::vector<Camera*> cameras = Camera::AllCameras();
  std::sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
    return a->GetDepth() != b->GetDepth() ? a->GetDepth() < b->GetDepth() : a->GetInstanceID() < b->GetInstanceID();
  });
  // A frame that is not drawn needs to know only what the watched renderers see.
  const auto& renderers = draw ? Renderer::AllRenderers() : Renderer::WatchedRenderers();
  _stats = Stats{};
  _stats.renderers = static_cast<int>(Renderer::AllRenderers().size());
  _visibleCounted = draw;
  _seen.assign(renderers.begin(), renderers.end());
  _inView.assign(_seen.size(), 0);
  std::vector<char>& inView = _inView;

  if (draw) {
    ++_drawCount;
    _batch.Begin(_renderer, _batching);
    for (int i = 0; i < static_cast<int>(_library.PageCount()); ++i) {
      if (const SpriteLibrary::Textures* t = _library.MadePageTextures(i)) _batch.SetWhiteTexel(t->picture, t->white);
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
    if (cameras.empty()) {
      SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
      SDL_RenderClear(_renderer);
      if (!_warnedNoCamera) Log::Info("nothing to draw with: no camera is enabled");
      _warnedNoCamera = true;
    }
  }
  ++_passes;
  const int64_t frame = Time::FrameCount();
  // Watched renderers whose visibility this pass changes, in its order (a
  // callback may start another pass: the list is this pass's own).
  std::vector<std::pair<Ref<Renderer>, bool>> changed;
  std::vector<CameraView>& views = _views;
  views.clear();
  for (Camera* cam : cameras) {
    const CameraView view = cam->View();
    views.push_back(view);
    const int mask = cam->GetCullingMask();
    // A pass later in the same frame as the last pass, through the same
    // single camera, mask and view, takes the projections that pass made
    // (a DrawNow after the frame's visibility pass draws what that pass
    // saw). Any other pass projects every renderer.
    const bool reuse = cameras.size() == 1 && _noted.pass != 0 && _noted.frame == frame &&
                       _noted.camera == cam->GetInstanceID() && _noted.mask == mask && SameView(_noted.view, view);
    const uint64_t notedPass = reuse ? _noted.pass : 0;
    // With a single camera its answer is the renderer's last word: the
    // visibility changes are picked up on the way.
    const bool single = cameras.size() == 1;
    _items.clear();
    const size_t n = _seen.size();
    for (size_t i = 0; i < n; ++i) {
      PrefetchAhead(_seen, i);
      Renderer* r = _seen[i];
      bool in = false;
      if (mask & (1 << r->GetGameObject()->GetLayer())) {
        if (notedPass && r->ProjectedIn() == notedPass) {
          in = r->ProjectedInView();
        } else {
          in = r->Project(view);
          if (single) r->NoteProjection(_passes, in);
        }
      }
      if (single && notify && r->IsWatched() && r->IsVisible() != in) changed.emplace_back(r, in);
      if (!in) continue;
      inView[i] = 1;
      if (draw) _items.push_back({r->GetSortingOrder(), r->Depth(), r->GetInstanceID(), r});
    }
    if (!draw) continue;
    if (RenderTexture* target = cam->GetTargetTexture()) {
      // Into its own picture; the screen's target and clipping come back after.
      SDL_Texture* texture = target->TargetFor(_renderer);
      if (!texture) continue;
      _batch.Flush();
      SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
      SDL_SetRenderTarget(_renderer, texture);
      // The batch cuts what it draws to the target it draws into.
      auto sizeOf = [](SDL_Texture* t) {
        int w = Screen::Width(), h = Screen::Height();
        if (t) SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        return std::pair<float, float>(static_cast<float>(w), static_cast<float>(h));
      };
      const auto [tw, th] = sizeOf(texture);
      _batch.SetTargetSize(tw, th);
      DrawCamera(*cam, view, _items, true);
      SDL_SetRenderTarget(_renderer, previous);
      const auto [pw, ph] = sizeOf(previous);
      _batch.SetTargetSize(pw, ph);
      SDL_RenderSetClipRect(_renderer, nullptr);
    } else {
      DrawCamera(*cam, view, _items, false);
    }
  }
  if (draw) {
    _batch.Flush();
    SDL_RenderSetClipRect(_renderer, nullptr);
    _stats.drawCalls = _batch.DrawCalls();
    _stats.triangles = _batch.Triangles();
  }
  if (draw) {
    for (char v : inView) _stats.visible += v;
  }
  // Only a single camera's projections stay with the renderers.
  if (cameras.size() == 1) {
    _noted = {_passes, frame, cameras[0]->GetInstanceID(), cameras[0]->GetCullingMask(), views.front()};
  } else {
    _noted = {};
  }
  if (!notify) return;
  // Callbacks after the pass: they may enable, disable or destroy renderers.
  if (cameras.size() != 1) {
    for (size_t i = 0; i < _seen.size(); ++i) {
      Renderer* r = _seen[i];
      if (r->IsWatched() && r->IsVisible() != static_cast<bool>(inView[i])) changed.emplace_back(r, inView[i] != 0);
    }
  }
  for (auto& [ref, visible] : changed) {
    Renderer* r = ref.Get();
    if (r && r->IsActiveAndEnabled()) r->SetVisible(visible);
  }
}

const RenderSystem::Stats& RenderSystem::LastStats() {
  if (!_visibleCounted) {
    // The pass of a frame not drawn looked at the watched renderers only.
    _visibleCounted = true;
    _stats.visible = 0;
    for (Renderer* r : Renderer::AllRenderers()) _stats.visible += r->InViewOfAnyCamera() ? 1 : 0;
  }
  return _stats;
}

void RenderSystem::DrawCamera(Camera& cam, const CameraView& view, std::vector<Item>& items, bool toTexture) {
  const int sh = Screen::Height();
  SDL_Rect rect{static_cast<int>(view.pixelRect.x), sh - static_cast<int>(view.pixelRect.y + view.pixelRect.w),
                static_cast<int>(view.pixelRect.z), static_cast<int>(view.pixelRect.w)};
  const bool full = toTexture || (rect.x <= 0 && rect.y <= 0 && rect.w >= Screen::Width() && rect.h >= sh);
  _batch.Flush();
  SDL_RenderSetClipRect(_renderer, full ? nullptr : &rect);
  if (cam.ClearsBackground()) {
    const Color& c = cam.GetBackgroundColor();
    auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    SDL_SetRenderDrawColor(_renderer, b(c.r), b(c.g), b(c.b), b(c.a));
    if (full) {
      SDL_RenderClear(_renderer);
    } else {
      SDL_RenderFillRect(_renderer, &rect);
    }
  }
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;  // far first
    return a.id < b.id;
  });
  RenderContext ctx{_batch, _library, view};
  for (const Item& it : items) {
    it.renderer->Emit(ctx);
    _batch.EndItem();
  }
  _stats.drawn += static_cast<int>(items.size());
  _batch.Flush();
}

}  // namespace engine
