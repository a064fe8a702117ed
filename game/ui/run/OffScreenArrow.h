#pragma once
// The arithmetic the off-screen pointers share. A target's canvas position
// is the main camera's screen position of its world point divided by the
// canvas scale factor. The arrow, a child of an area rectangle that covers
// the playable screen and anchored at its centre, sits on the target when
// the target lies inside the area and on the area's border, on the line
// from the centre to the target, when it lies outside; it is turned so that
// its up direction points from the centre towards the target (degrees about
// the screen's normal, positive to the left of up, so a target to the right
// gives -90 and one below gives 180).

#include "engine/core/Math.h"

namespace engine {
class Camera;
class Component;
class RectTransform;
}  // namespace engine

class OffScreenArrow {
 public:
  // The arrow's anchored position for a target at canvas position p, with h
  // half the area's size, a fixed offset and y0 the bottom of the safe area
  // in screen pixels.
  static engine::Vector2 Place(const engine::Vector2& p, const engine::Vector2& h, const engine::Vector2& offset,
                               float y0);
  // The signed angle in degrees from up (0, 1) to q; 0 for a vector too short to have a direction.
  static float Angle(const engine::Vector2& q);
  // The world point in canvas units of the canvas that holds element.
  static engine::Vector2 CanvasPosition(const engine::Camera& camera, const engine::Vector3& world,
                                        const engine::Component& element);
  // The size of a rectangle in canvas units, from its parents' sizes and its
  // anchors: a rectangle without a rectangular parent has its size offset.
  static engine::Vector2 SizeOf(const engine::RectTransform& rect);
  // Places and turns the arrow for a world point; its other angles stay.
  static void Point(engine::RectTransform& arrow, const engine::Vector3& world, const engine::Vector2& halfSize,
                    const engine::Vector2& offset, const engine::Component& element);
};
