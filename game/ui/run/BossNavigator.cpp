#include "game/ui/run/BossNavigator.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/arena/ArenaController.h"
#include "game/arena/Enemy.h"
#include "game/ui/run/OffScreenArrow.h"

void BossNavigator::Fields(engine::Archive& a) {
  a.Field("_arrow", _arrow);
  a.Field("_offset", _offset);
}

void BossNavigator::Awake() {
  if (auto* rect = GetGameObject()->GetComponent<engine::RectTransform>()) _size = OffScreenArrow::SizeOf(*rect);
}

void BossNavigator::Start() {
  if (auto* rect = GetGameObject()->GetComponent<engine::RectTransform>()) _size = OffScreenArrow::SizeOf(*rect);
  if (engine::RectTransform* arrow = _arrow.Get()) arrow->GetGameObject()->SetActive(false);
  ArenaController* arena = engine::Engine::Current()->FindObjectOfType<ArenaController>(true);
  _arena = arena;
  if (arena) arena->OnSpawnFinalBoss.Add(this, &BossNavigator::HandleFinalBossSpawned);
}

void BossNavigator::OnDestroy() {
  if (ArenaController* arena = _arena.Get()) arena->OnSpawnFinalBoss.RemoveAll(this);
}

void BossNavigator::HandleFinalBossSpawned(Enemy* boss) {
  if (!boss || !GetGameObject()->IsActiveInHierarchy()) return;
  StartCoroutine(Visibility(boss));
  StartCoroutine(Placement(boss));
}

engine::Routine BossNavigator::Visibility(engine::Ref<Enemy> boss) {
  while (Enemy* b = boss.Get()) {
    if (const engine::Camera* camera = engine::Camera::Main(); camera && _arrow) {
      const engine::Vector3 v = camera->WorldToViewportPoint(b->GetTransform()->GetPosition());
      const bool outside = v.x > 1 || v.x < 0 || v.y < 0 || v.y > 1;
      _arrow->GetGameObject()->SetActive(outside);
    }
    co_await engine::NextFrame{};
  }
}

engine::Routine BossNavigator::Placement(engine::Ref<Enemy> boss) {
  const engine::Vector2 half = _size * 0.5f;
  while (Enemy* b = boss.Get()) {
    if (_arrow) OffScreenArrow::Point(*_arrow, b->GetTransform()->GetPosition(), half, _offset, *this);
    co_await engine::NextFrame{};
  }
}
