/*
 * Listens for the final boss and then runs two routines side by side, one switching the arrow on
 * and off, the other placing it. Both hold the boss through a Ref, check it every frame and end by
 * themselves when it is empty. Start must have measured the area before a boss is handled, since
 * Placement takes its half size from there once.
 */
#include "game/ui/run/BossNavigator.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/combat/IFinalBossSource.h"
#include "game/ui/run/FindInScene.h"
#include "game/ui/run/OffScreenArrow.h"

void BossNavigator::Fields(engine::Archive& a) {
  a.Field("_arrow", _arrow);
  a.Field("_offset", _offset);
}

void BossNavigator::Start() {
  if (auto* rect = GetGameObject()->GetComponent<engine::RectTransform>()) _size = OffScreenArrow::SizeOf(*rect);
  if (engine::RectTransform* arrow = _arrow.Get()) arrow->GetGameObject()->SetActive(false);
  engine::Component* holder = nullptr;
  if (IFinalBossSource* source = FindInScene<IFinalBossSource>(&holder)) {
    // Kept as a component Ref, not as an interface pointer, so OnDestroy can tell whether the
    // source still exists before it unsubscribes.
    _bossSource = holder;
    _bossToken = source->OnFinalBossArrival().Add([this](engine::Transform* boss) { HandleFinalBossSpawned(boss); });
  }
}

void BossNavigator::OnDestroy() {
  if (auto* source = dynamic_cast<IFinalBossSource*>(_bossSource.Get()); source && _bossToken) {
    source->OnFinalBossArrival().Remove(_bossToken);
  }
  _bossToken = {};
}

void BossNavigator::HandleFinalBossSpawned(engine::Transform* boss) {
  if (!boss || !GetGameObject()->IsActiveInHierarchy()) return;
  StartCoroutine(Visibility(boss));
  StartCoroutine(Placement(boss));
}

engine::Routine BossNavigator::Visibility(engine::Ref<engine::Transform> boss) {
  while (engine::Transform* b = boss.Get()) {
    if (const engine::Camera* camera = engine::Camera::Main(); camera && _arrow) {
      const engine::Vector3 v = camera->WorldToViewportPoint(b->GetPosition());
      // The view spans 0 to 1 on both axes with the borders counted as inside: x = 1.2, y = 0.5
      // shows the arrow, x = 1 does not.
      const bool outside = v.x > 1 || v.x < 0 || v.y < 0 || v.y > 1;
      _arrow->GetGameObject()->SetActive(outside);
    }
    co_await engine::NextFrame{};
  }
}

engine::Routine BossNavigator::Placement(engine::Ref<engine::Transform> boss) {
  const engine::Vector2 half = _size * 0.5f;
  while (engine::Transform* b = boss.Get()) {
    if (_arrow) OffScreenArrow::Point(*_arrow, b->GetPosition(), half, _offset, *this);
    co_await engine::NextFrame{};
  }
}
