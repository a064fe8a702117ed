#include "game/ui/run/BossPanel.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/arena/ArenaController.h"
#include "game/arena/Enemy.h"

void BossPanel::Fields(engine::Archive& a) {
  a.Field("_animator", _animator);
  a.Field("_bossNameText", _bossNameText);
  a.Field("_slider", _slider);
}

void BossPanel::Start() {
  ArenaController* arena = engine::Engine::Current()->FindObjectOfType<ArenaController>(true);
  _arena = arena;
  if (arena) arena->OnSpawnFinalBoss.Add(this, &BossPanel::HandleFinalBossSpawned);
  // Without an animation the panel waits out of sight (scale 0).
  if (!_animator || !_animator->GetController()) GetTransform()->SetLocalScale({0, 0, 0});
}

void BossPanel::OnDestroy() {
  if (ArenaController* arena = _arena.Get()) arena->OnSpawnFinalBoss.RemoveAll(this);
  if (Enemy* boss = _boss.Get()) boss->OnDamaged.RemoveAll(this);
}

void BossPanel::HandleFinalBossSpawned(Enemy* boss) {
  if (!boss) return;
  if (Enemy* old = _boss.Get()) old->OnDamaged.RemoveAll(this);
  _boss = boss;
  if (_bossNameText && boss->Config()) _bossNameText->SetText(boss->Config()->Name());
  boss->OnDamaged.Add(this, &BossPanel::HandleBossDamaged);
  // A later loop of the arena multiplies the boss's hit points: the bar
  // measures against what it spawned with when that is more.
  _fullHp = std::max(boss->Config() ? boss->Config()->Hp() : 0.0f, boss->CurrentHp());
  if (_slider) _slider->SetValue(1);
  if (_animator && _animator->GetController()) {
    _animator->SetTrigger("Show");
  } else {
    GetTransform()->SetLocalScale({1, 1, 1});
  }
}

void BossPanel::HandleBossDamaged(Enemy* boss, float) {
  if (!boss || !_slider) return;
  _slider->SetValue(_fullHp > 0 ? std::max(boss->CurrentHp(), 0.0f) / _fullHp : 0.0f);
}
