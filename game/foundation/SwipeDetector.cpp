/*
 * Each frame, Update passes the pointers and the game time to ProcessTouches, which collects
 * movement samples and hands a finished touch to Judge. The fingers share one sample list and
 * Judge empties it, so order within a frame matters: a touch that ends is judged only on movements
 * processed before it.
 */
#include "game/foundation/SwipeDetector.h"

#include "engine/core/Time.h"
#include "engine/ui/UISystem.h"

void SwipeDetector::Fields(engine::Archive& a) {
  a.Field("_swipeTime", _swipeTime);
  a.Field("_minSwipeDistance", _minSwipeDistance);
  a.Field("fingerUpPos", fingerUpPos);
  a.Field("fingerDownPos", fingerDownPos);
}

void SwipeDetector::Update() {
  engine::UISystem* ui = engine::UISystem::Current();
  if (!ui) return;
  ProcessTouches(ui->Pointers(), engine::Time::GameTime());
}

void SwipeDetector::ProcessTouches(const std::vector<engine::PointerState>& touches, float now) {
  for (const engine::PointerState& touch : touches) {
    if (!touch.isTouch) continue;
    switch (touch.phase) {
      case engine::PointerPhase::Began:
        fingerDownPos = touch.position;
        fingerUpPos = touch.position;
        break;
      case engine::PointerPhase::Moved: {
        _touchDownTime.emplace_back(touch.position, now);
        // The sample just added is never dropped.
        size_t drop = 0;
        while (drop + 1 < _touchDownTime.size() && now - _touchDownTime[drop].time > _swipeTime) ++drop;
        // With a _swipeTime of 1 and samples at 0, 0.5 and 1.2, the move at 1.2 drops the first
        // (age 1.2) and keeps the other two.
        _touchDownTime.erase(_touchDownTime.begin(), _touchDownTime.begin() + static_cast<std::ptrdiff_t>(drop));
        break;
      }
      case engine::PointerPhase::Ended:
        fingerUpPos = touch.position;
        Judge(now);
        break;
      case engine::PointerPhase::Stationary:
      case engine::PointerPhase::Canceled:
        break;
    }
  }
}

void SwipeDetector::Judge(float now) {
  if (_touchDownTime.empty()) {
    OnSwipeFailed.Invoke(engine::Vector3(0, 0, 0), 0.0f);
    return;
  }
  // Copied, because the list is cleared before the events are raised while the sample's time is
  // still needed.
  const TouchInfo oldest = _touchDownTime.front();
  const engine::Vector2 d = fingerUpPos - oldest.position;
  const float distance = glm::length(d);
  _touchDownTime.clear();
  const engine::Vector3 direction(d.x, d.y, 0);
  if (now - oldest.time > _swipeTime && distance > _minSwipeDistance) {
    OnSwipe.Invoke(direction, distance);
  } else {
    OnSwipeFailed.Invoke(direction, distance);
  }
}
