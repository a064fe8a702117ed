/*
 * Turns a world point into the position and rotation of an arrow on the canvas. Point runs the
 * chain: CanvasPosition projects the point, Place holds the result within the area, and Angle
 * turns the arrow along it. SizeOf stands apart and gives callers a rectangle's size computed from
 * the layout values alone.
 */
#include "game/ui/run/OffScreenArrow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

engine::Vector2 OffScreenArrow::Place(const engine::Vector2& p, const engine::Vector2& h, const engine::Vector2& offset,
                                      float y0) {
  // Subtracting h moves the origin from the corner to the area's centre, where the arrow is
  // anchored.
  const engine::Vector2 d(p.x - h.x + offset.x, p.y - h.y + offset.y - y0);
  const float kx = h.x > 0 ? std::abs(d.x) / h.x : 0.0f;
  const float ky = h.y > 0 ? std::abs(d.y) / h.y : 0.0f;
  // The larger ratio decides which border is hit: h = (500, 300) and d = (1000, 150) give 2 and
  // 0.5, so d is halved to (500, 75), on the right border.
  const float k = std::max(kx, ky);
  return k > 1 ? d / k : d;
}

float OffScreenArrow::Angle(const engine::Vector2& q) {
  const float lengths = std::sqrt(q.x * q.x + q.y * q.y);  // times |(0, 1)| = 1
  if (lengths < 1e-15f) return 0.0f;
  const float cosine = std::clamp(q.y / lengths, -1.0f, 1.0f);
  // acos yields 0 to 180 without a side, so the sign of q.x supplies it.
  const float degrees = std::acos(cosine) * 57.29578f;
  // The 2D cross product of up and q is -q.x.
  return -q.x >= 0 ? degrees : -degrees;
}

engine::Vector2 OffScreenArrow::CanvasPosition(const engine::Camera& camera, const engine::Vector3& world,
                                               const engine::Component& element) {
  const engine::Canvas* canvas = engine::Canvas::Of(&element);
  const float s = canvas ? canvas->GetScaleFactor() : 1.0f;
  const engine::Vector3 p = camera.WorldToScreenPoint(world);
  return {p.x / s, p.y / s};
}

engine::Vector2 OffScreenArrow::SizeOf(const engine::RectTransform& rect) {
  // A root canvas's rectangle covers the screen.
  if (const engine::Canvas* canvas = rect.GetDrivenBy()) return canvas->GetCanvasSize();
  const engine::RectTransform* parent = rect.GetParentRect();
  if (!parent) return rect.GetSizeDelta();
  // Anchors from 0.25 to 0.75 in a parent 800 wide, with a size delta of -20, give 400 - 20 = 380.
  const engine::Vector2 span = rect.GetAnchorMax() - rect.GetAnchorMin();
  return SizeOf(*parent) * span + rect.GetSizeDelta();
}

void OffScreenArrow::Point(engine::RectTransform& arrow, const engine::Vector3& world, const engine::Vector2& halfSize,
                           const engine::Vector2& offset, const engine::Component& element) {
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return;
  const engine::Vector2 p = CanvasPosition(*camera, world, element);
  const float y0 = engine::Screen::SafeArea().y;
  const engine::Vector2 q = Place(p, halfSize, offset, y0);
  arrow.SetAnchoredPosition(q);
  engine::Vector3 euler = arrow.GetTransform()->GetLocalEulerAngles();
  euler.z = Angle(q);
  arrow.GetTransform()->SetLocalEulerAngles(euler);
}
