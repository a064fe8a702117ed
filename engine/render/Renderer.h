#pragma once
// The base of everything the render system draws in the world: sprites,
// trails, particle effects. Each pass over a camera first projects every
// enabled renderer (which tells whether it lies in that camera's view), then
// draws the ones in view in order: lower sorting order first, then farther
// from the camera first, then the older renderer first.
//
// Visibility: a renderer is visible while it lies in the view of at least
// one camera. When that changes, and when a visible renderer is disabled,
// every component of its object gets OnBecameVisible / OnBecameInvisible,
// disabled components included (so a component that switched itself off
// while unseen can switch itself on again). Only renderers whose object has
// a component that listens (GameObject::HasVisibilityListener) are "watched"
// and followed by every render pass; the visibility of any other is worked
// out when asked, so thousands of unwatched sprites cost nothing in frames
// that are not drawn.

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"  // complete before Archive.h reads object references
#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/render/CameraView.h"
#include "engine/render/ComponentRegistry.h"

namespace engine {

class SpriteBatch;
class SpriteLibrary;

struct RenderContext {
  SpriteBatch& batch;
  SpriteLibrary& library;
  const CameraView& view;
};

class Renderer : public Component {
 public:
  ~Renderer() override;
  void Fields(Archive& a) override;
  void OnEnable() final;
  void OnDisable() final;

  int GetSortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }
  // In the view of some camera: for a watched renderer, as the last render
  // pass found it; for any other, worked out now against the enabled
  // cameras as they stand (false while the renderer is disabled).
  bool IsVisible();

  static const std::vector<Renderer*>& AllRenderers() { return Registry().Items(); }
  // The enabled renderers whose objects listen to the visibility callbacks.
  static const std::vector<Renderer*>& WatchedRenderers() { return Watched().Items(); }
  // The enabled renderers that simulate something (see Tick), in a list of
  // their own so that the walk after Update touches no other renderer.
  static const std::vector<Renderer*>& TickingRenderers() { return Ticking().Items(); }
  bool IsWatched() const { return _watchSlot >= 0; }
  // Looks again whether its object listens (a listener was added to it
  // after the renderer was enabled); a renderer no longer watched forgets
  // its visibility without callbacks, as no component would hear them.
  void RefreshWatch();
  // Whether the renderer lies in the view of some enabled camera now
  // (projects it for them, as a render pass would).
  bool InViewOfAnyCamera();

  // --- used by the render system, once per camera pass ---
  // Works out where the renderer lies for this view; false when outside it.
  // Sets the depth used for sorting.
  virtual bool Project(const CameraView& view) = 0;
  // Adds the geometry worked out by the last Project.
  virtual void Emit(RenderContext& context) = 0;
  // Called once a frame (after Update) for renderers that simulate something.
  virtual void Tick(float deltaTime) {}
  bool Ticks() const { return _ticks; }
  float Depth() const { return _depth; }
  // Visibility bookkeeping of the render system.
  void SetVisible(bool visible);
  // The render system's note of the last Project it made in a pass: the
  // pass's number (0: none, or a Project made since outside a pass) and
  // its answer, so that a later pass over the same view may take it.
  void NoteProjection(uint64_t pass, bool inView) {
    _projectedIn = pass;
    _projectedInView = inView;
  }
  uint64_t ProjectedIn() const { return _projectedIn; }
  bool ProjectedInView() const { return _projectedInView; }

 protected:
  virtual void OnRendererEnable() {}
  virtual void OnRendererDisable() {}
  bool _ticks = false;   // set by kinds that simulate (trails, particles)
  float _depth = 0;      // depth in front of the camera of the last Project

 private:
  static ComponentRegistry<Renderer>& Registry();
  static ComponentRegistry<Renderer>& Watched();
  static ComponentRegistry<Renderer>& Ticking();
  void SendVisibility(bool visible);

  int _sortingOrder = 0;
  bool _visible = false;  // watched renderers only
  bool _projectedInView = false;
  uint64_t _projectedIn = 0;
  int32_t _slot = -1;
  int32_t _watchSlot = -1;
  int32_t _tickSlot = -1;
};

}  // namespace engine
