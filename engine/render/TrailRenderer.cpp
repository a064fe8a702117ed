/*
 * Turns the recent path of an object into a tapering strip with a colour gradient. Tick expires
 * and lays points in world space, Project converts them and the object's current place into draw
 * pixels in _drawn, and Emit widens those into vertex pairs for the batch. Emit reads whatever the
 * last Project left, so Project has to run first for the same view. Points are appended in time
 * order, which lets expiry look at the front alone.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteBatch.h"

namespace engine {

void TrailRenderer::Fields(Archive& a) {
  Renderer::Fields(a);
  a.Field("time", _time).Min(0.0f);
  a.Field("startWidth", _startWidth).Min(0.0f);
  a.Field("endWidth", _endWidth).Min(0.0f);
  a.Field("startColor", _startColor);
  a.Field("endColor", _endColor);
  a.Field("minVertexDistance", _minVertexDistance).Min(0.0f);
  a.Field("emitting", _emitting);
}

void TrailRenderer::Tick(float) {
  const double now = Time::GameTimeDouble();
  while (!_points.empty() && now - _points.front().time > _time) _points.pop_front();
  // Expiry has already run at this point, so a trail that stops emitting still shrinks away.
  if (!_emitting) return;
  // A point is laid each time the object has gone far enough from the last
  // one; between them the strip runs on to the object itself.
  const Vector3 p = GetTransform()->GetPosition();
  // The 1e-4 floor keeps an object at rest from laying a point on every tick when
  // _minVertexDistance is 0.
  if (_points.empty() || glm::distance(_points.back().position, p) >= std::max(_minVertexDistance, 1e-4f)) {
    _points.push_back({p, now});
    // Past 512 points the oldest goes before its time is up, which shortens the tail.
    if (_points.size() > 512) _points.pop_front();
  }
}

bool TrailRenderer::Project(const CameraView& view) {
  _drawn.clear();
  if (_points.empty()) return false;
  std::vector<Vector3> path;
  path.reserve(_points.size() + 1);
  for (const Point& pt : _points) path.push_back(pt.position);
  const Vector3 head = GetTransform()->GetPosition();
  if (glm::distance(head, path.back()) > 1e-4f) path.push_back(head);
  if (path.size() < 2) return false;
  float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f, depth = 0;
  for (const Vector3& wp : path) {
    const Vector3 d = view.WorldToDraw(wp);
    // One point nearer than the near plane drops the whole strip for this view; the emptied _drawn
    // also makes Emit return early.
    if (d.z < view.nearClip) {
      _drawn.clear();
      return false;
    }
    _drawn.push_back(d);
    minX = std::min(minX, d.x);
    maxX = std::max(maxX, d.x);
    minY = std::min(minY, d.y);
    maxY = std::max(maxY, d.y);
    depth = d.z;
  }
  _depth = depth;  // sorts with its head
  const float pad = std::max(_startWidth, _endWidth) * view.PixelsPerUnit(std::max(depth, view.nearClip));
  // pixelRect measures y from the bottom and draw pixels from the top: height 1080 with a rect at
  // y 0, 540 tall, gives top 540.
  const float top = view.screenHeight - (view.pixelRect.y + view.pixelRect.w);
  return maxX + pad >= view.pixelRect.x && minX - pad <= view.pixelRect.x + view.pixelRect.z &&
         maxY + pad >= top && minY - pad <= top + view.pixelRect.w;
}

void TrailRenderer::Emit(RenderContext& ctx) {
  const size_t n = _drawn.size();
  if (n < 2) return;
  std::vector<SDL_Vertex> v;
  v.reserve(n * 2);
  auto toByte = [](float f) { return static_cast<Uint8>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
  for (size_t i = 0; i < n; ++i) {
    // 0 at the tail (oldest), 1 at the head.
    const float k = static_cast<float>(i) / static_cast<float>(n - 1);
    const Vector3& p = _drawn[i];
    const Vector3& a = _drawn[i == 0 ? 0 : i - 1];
    const Vector3& b = _drawn[i + 1 < n ? i + 1 : i];
    // The direction runs from the previous to the next point, so joints bend evenly; the two ends
    // use their single neighbour.
    Vector2 dir(b.x - a.x, b.y - a.y);
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    dir = len > 1e-4f ? dir / len : Vector2(1, 0);
    // Half the width goes to each side: widths 0.2 to 0 at k 0.5 give 0.1 units, which at 100
    // pixels per unit is 5 pixels.
    const float width = (_endWidth + (_startWidth - _endWidth) * k) * ctx.view.PixelsPerUnit(p.z) * 0.5f;
    const Vector2 side(-dir.y * width, dir.x * width);
    const Color c{_endColor.r + (_startColor.r - _endColor.r) * k, _endColor.g + (_startColor.g - _endColor.g) * k,
                  _endColor.b + (_startColor.b - _endColor.b) * k, _endColor.a + (_startColor.a - _endColor.a) * k};
    const SDL_Color sc{toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
    v.push_back(SDL_Vertex{{p.x + side.x, p.y + side.y}, sc, {0, 0}});
    v.push_back(SDL_Vertex{{p.x - side.x, p.y - side.y}, sc, {0, 0}});
  }
  ctx.batch.Strip(nullptr, v.data(), static_cast<int>(v.size()));
}

}  // namespace engine
