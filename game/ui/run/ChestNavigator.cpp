/*
 * Points an arrow at the chest nearest to the hero. ObserveChests picks the target every frame and
 * starts or stops MoveArrow, which reads _nearestChest to place the arrow. ObserveTimeScale runs
 * beside them and hides the arrow while game time stands still.
 */
#include "game/ui/run/ChestNavigator.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/combat/Collectable.h"
#include "game/combat/ICollectableSource.h"
#include "game/combat/IHeroStatus.h"
#include "game/ui/run/FindInScene.h"
#include "game/ui/run/OffScreenArrow.h"

void ChestNavigator::Fields(engine::Archive& a) {
  a.Field("_arrow", _arrow);
  a.Field("_offset", _offset);
}

void ChestNavigator::Awake() { _rectTransform = GetGameObject()->GetComponent<engine::RectTransform>(); }

void ChestNavigator::Start() {
  engine::Component* found = nullptr;
  if (FindInScene<ICollectableSource>(&found)) _collectables = found;
  found = nullptr;
  if (FindInScene<IHeroStatus>(&found)) _hero = found;
  if (_rectTransform) _size = OffScreenArrow::SizeOf(*_rectTransform);
  SetArrowShown(false);
  StartCoroutine(ObserveChests());
  StartCoroutine(ObserveTimeScale());
}

void ChestNavigator::SetArrowShown(bool shown) {
  if (engine::RectTransform* arrow = _arrow.Get()) arrow->GetGameObject()->SetActive(shown);
}

void ChestNavigator::Observe() {
  // The search starts afresh each frame, so a chest no longer in the list drops out and a nearer
  // one takes over.
  _nearestChest = nullptr;
  auto* arena = dynamic_cast<ICollectableSource*>(_collectables.Get());
  engine::Component* hero = _hero.Get();
  if (arena && hero && arena->MayHaveChests()) {
    const engine::Vector3 h = hero->GetTransform()->GetPosition();
    // Read only once a chest has been stored, so the starting 0 never wins. Distances 7, 4, 4
    // select the second chest.
    float best = 0;
    for (Collectable* c : arena->Collectables()) {
      if (!c || c->Type() != CollectableType::Chest) continue;
      const float distance = glm::distance(c->GetTransform()->GetPosition(), h);
      // On a tie the earlier one stays.
      if (!_nearestChest || distance < best) {
        _nearestChest = c;
        best = distance;
      }
    }
  }
  // The state of the move routine tells whether a chest was already being followed, so the arrow
  // is switched here only when that changes. A change of target merely redirects the running
  // routine.
  const bool running = _updateCoroutine && engine::Engine::Current()->Routines().IsRunning(_updateCoroutine);
  if (_nearestChest && !running) {
    _updateCoroutine = StartCoroutine(MoveArrow());
    SetArrowShown(true);
  } else if (!_nearestChest && running) {
    StopCoroutine(_updateCoroutine);
    _updateCoroutine = {};
    SetArrowShown(false);
  }
}

engine::Routine ChestNavigator::ObserveChests() {
  while (true) {
    Observe();
    co_await engine::NextFrame{};
  }
}

engine::Routine ChestNavigator::ObserveTimeScale() {
  while (true) {
    if (engine::Time::TimeScale() == 0) {
      SetArrowShown(false);
    } else if (_nearestChest) {
      // Needed after a pause: MoveArrow kept running, so Observe sees no change and would not show
      // the arrow again.
      SetArrowShown(true);
    }
    co_await engine::NextFrame{};
  }
}

engine::Routine ChestNavigator::MoveArrow() {
  while (true) {
    // The chest can cease to exist between two searches, so the Ref is checked on each frame.
    if (Collectable* chest = _nearestChest.Get(); chest && _arrow) {
      OffScreenArrow::Point(*_arrow, chest->GetTransform()->GetPosition(), _size * 0.5f, _offset, *this);
    }
    co_await engine::NextFrame{};
  }
}
