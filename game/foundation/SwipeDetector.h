#pragma once
// Turns touches into swipe reports. Every frame it walks the current touches
// in the platform's order (all fingers feed one sample list): a touch that
// begins sets both finger positions; a touch that moves appends a sample
// (position, game time) and drops, from the front, samples older than
// _swipeTime; a touch that ends is judged against the oldest sample kept:
// OnSwipe when that sample is older than _swipeTime and the distance from
// it exceeds _minSwipeDistance, OnSwipeFailed otherwise, and the list is
// emptied. A touch that ends with no sample kept (a tap, or a second finger
// lifting after the list was emptied) is a failed swipe with zero direction
// and distance. Stationary and cancelled touches are ignored. Ages count
// game time, which stops while the time scale is 0.

#include <vector>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerInput.h"

class SwipeDetector : public engine::Component {
 public:
  // One movement sample: screen pixels and game time in seconds.
  struct TouchInfo {
    engine::Vector2 position;
    float time;
    TouchInfo(engine::Vector2 position_, float time_) : position(position_), time(time_) {}
  };

  // Direction (x, y, 0) in screen pixels and its length.
  engine::Event<engine::Vector3, float> OnSwipe;
  engine::Event<engine::Vector3, float> OnSwipeFailed;

  // Where the last touch ended and began; the judgement does not use the latter.
  engine::Vector2 fingerUpPos{0, 0};
  engine::Vector2 fingerDownPos{0, 0};
  // Movement samples, oldest first.
  std::vector<TouchInfo> _touchDownTime;

  void Fields(engine::Archive& a) override;
  void Update() override;

  void SetSwipeDistance(float distance) { _minSwipeDistance = distance; }
  float GetCurrentSwipeDistance() const { return _minSwipeDistance; }
  void SetSwipeTime(float time) { _swipeTime = time; }
  float GetSwipeTime() const { return _swipeTime; }

  // One frame's touches (Update passes the interface's touch pointers).
  void ProcessTouches(const std::vector<engine::PointerState>& touches, float now);

 private:
  void Judge(float now);

  float _swipeTime = 1;          // seconds
  float _minSwipeDistance = 1;   // screen pixels
};
