#pragma once
// A fading ribbon behind a moving object (projectiles). It keeps the
// positions its object passed through for `time` seconds of game time and
// draws them as a strip that narrows from startWidth at the object to
// endWidth at the tail, coloured from startColor to endColor (world units,
// measured across the screen). A pooled object calls Clear when it is reused
// so that no streak joins its old place to its new one.

#include <deque>

#include "engine/core/GameObject.h"  // complete before Archive.h reads object references
#include "engine/core/Archive.h"
#include "engine/render/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
 public:
  TrailRenderer() { _ticks = true; }
  void Fields(Archive& a) override;

  void Clear() { _points.clear(); }
  bool IsEmitting() const { return _emitting; }
  void SetEmitting(bool emitting) { _emitting = emitting; }
  float GetTime() const { return _time; }
  void SetTime(float seconds) { _time = seconds; }
  // Points laid along the path so far (the object's own place is not one).
  size_t PointCount() const { return _points.size(); }

  void Tick(float deltaTime) override;
  bool Project(const CameraView& view) override;
  void Emit(RenderContext& context) override;

 private:
  struct Point {
    Vector3 position;
    double time;  // game time it was passed
  };
  float _time = 0.3f;
  float _startWidth = 0.2f;
  float _endWidth = 0.0f;
  Color _startColor = Color::White();
  Color _endColor{1, 1, 1, 0};
  float _minVertexDistance = 0.1f;
  bool _emitting = true;

  std::deque<Point> _points;  // laid points, oldest first (the strip ends at the object)
  std::vector<Vector3> _drawn;  // draw pixels of the points, from the last Project
};

}  // namespace engine
