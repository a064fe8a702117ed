#pragma once
// The world's drawing service, an engine system. Each frame:
//   AfterUpdate: advances every animator (frame delta, or real delta for
//     unscaled ones), then the particle effects and trails;
//   Render: moves the main camera after the follow cameras (CameraBrain),
//     works out which watched renderers (see Renderer) each camera sees and
//     sends the visibility callbacks, and, when this frame is to be drawn,
//     clears each camera's rectangle and draws what it sees through
//     SDL_RenderGeometry batches; a camera with a target texture draws into
//     that texture instead.
// All of it but the drawing runs every frame, drawn or not, so a headless
// run that draws only the frames a screenshot needs simulates exactly what a
// windowed run does. Drawing goes to the renderer's current target and does
// not present: the application presents the frames that were drawn, after
// whatever it draws on top (the interface).
//
// Without an SDL renderer (tests, content checks) nothing is drawn; sprites
// still resolve and visibility still works.

#include <SDL.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/CameraView.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteLibrary.h"

namespace engine {

class Camera;
class Renderer;

class RenderSystem : public EngineSystem {
 public:
  struct Stats {
    int renderers = 0;  // enabled renderers
    int visible = 0;    // in view of some camera
    int drawn = 0;      // items drawn (0 in frames not drawn)
    int drawCalls = 0;
    int triangles = 0;
  };

  explicit RenderSystem(SDL_Renderer* renderer = nullptr);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // The system of the running game (the last one made), or null.
  static RenderSystem* Current();

  int Order() const override { return 100; }
  void AfterUpdate() override;
  void Render() override;

  // On by default; headless runs turn it off and ask for the frames they need.
  void SetDrawEveryFrame(bool every) { _drawEveryFrame = every; }
  bool GetDrawEveryFrame() const { return _drawEveryFrame; }
  // The next Render draws, even when frames are not drawn every frame.
  void RequestDraw() { _drawRequested = true; }
  // Draws the world as it stands, at once (cameras and callbacks untouched):
  // for a screenshot after the last frame. In the frame of the last render
  // pass, renderers that pass projected (the watched ones, in a frame not
  // drawn) are drawn where it saw them, as a drawn frame would have shown
  // them, without being projected again.
  void DrawNow();
  // Whether the last Render drew; the application presents only those frames.
  bool DrewThisFrame() const { return _drewThisFrame; }
  // How many times it has drawn so far (frames and DrawNow).
  uint64_t DrawCount() const { return _drawCount; }
  // Off: one draw call per renderer (the reference the benchmark compares with).
  void SetBatching(bool batching) { _batching = batching; }

  // See SpriteBatch::SetCapture.
  void SetCapture(std::vector<SDL_Vertex>* capture) { _batch.SetCapture(capture); }
  SpriteLibrary& Sprites() { return _library; }
  SDL_Renderer* GetRenderer() const { return _renderer; }
  CameraBrain& Brain() { return _brain; }
  // Of the last pass. After a frame that was not drawn, `visible` is counted
  // when asked, against the cameras and renderers as they stand.
  const Stats& LastStats();

 private:
  struct Item {
    int order;
    float depth;
    int id;
    Renderer* renderer;
  };
  // Projects every renderer for every camera; draws when `draw`, sends
  // visibility changes when `notify`.
  void Pass(bool draw, bool notify);
  // toTexture: into the camera's own target texture, all of it.
  void DrawCamera(Camera& camera, const CameraView& view, std::vector<Item>& items, bool toTexture);

  SDL_Renderer* _renderer;
  SpriteLibrary _library;
  SpriteBatch _batch;
  CameraBrain _brain;
  bool _drawEveryFrame = true;
  bool _drawRequested = false;
  bool _drewThisFrame = false;
  bool _batching = true;
  bool _warnedNoCamera = false;
  uint64_t _drawCount = 0;
  Stats _stats;
  std::vector<Item> _items;
  bool _visibleCounted = true;  // _stats.visible is known
  uint64_t _listenerAdds = 0;    // GameObject::VisibilityListenerAdds() when the watch was last looked at
  std::vector<Renderer*> _seen;
  std::vector<char> _inView;     // per _seen: in the view of some camera
  uint64_t _passes = 0;          // passes made so far; the current one's number
  // The last pass, when it had a single camera: the renderers it projected
  // carry its number (Renderer::NoteProjection).
  struct Noted {
    uint64_t pass = 0;  // 0: none
    int64_t frame = -1;
    int camera = 0;
    int mask = 0;
    CameraView view;
  };
  Noted _noted;
  std::vector<CameraView> _views;  // of the current pass, per camera
  RenderSystem* _previous = nullptr;
};

}  // namespace engine
