/*
 * Turns the boss's hit points into a slider fraction; the arrival fixes the full value that later
 * hits are divided by.
 */
#include "game/ui/run/BossPanel.h"

#include <algorithm>

#include "engine/core/Transform.h"

void BossPanel::Fields(engine::Archive& a) {
  a.Field("_animator", _animator);
  a.Field("_bossNameText", _bossNameText);
  a.Field("_slider", _slider);
}

// A boss announced before Start has already set _fullHp, and the panel then stays visible.
void BossPanel::Start() {
  // Without an animation the panel waits out of sight (scale 0).
  if (!HasAnimation() && _fullHp <= 0) GetTransform()->SetLocalScale({0, 0, 0});
}

void BossPanel::HandleFinalBossSpawned(const std::string& name, float configuredHp, float hp) {
  if (_bossNameText) _bossNameText->SetText(name);
  // Configured 1000 but arriving with 1500, the boss starts at a full bar, and 750 left reads as
  // 0.5.
  _fullHp = std::max(configuredHp, hp);
  if (_slider) _slider->SetValue(_fullHp > 0 ? std::clamp(hp / _fullHp, 0.0f, 1.0f) : 0.0f);
  if (HasAnimation()) {
    _animator->SetTrigger("Show");
  } else {
    GetTransform()->SetLocalScale({1, 1, 1});
  }
}

void BossPanel::HandleBossDamaged(float hp) {
  if (!_slider) return;
  _slider->SetValue(_fullHp > 0 ? std::max(hp, 0.0f) / _fullHp : 0.0f);
}
