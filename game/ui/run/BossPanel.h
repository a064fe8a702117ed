#pragma once
// The final boss's health panel: hidden until the arena's final boss spawns,
// then it shows the boss's name, plays "Show" and follows the boss's health
// at every hit: its hit points over its configured ones, or over those it
// spawned with when a later loop of the arena gave it more.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class ArenaController;
class Enemy;

class BossPanel : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;
  void Start() override;
  void OnDestroy() override;

  void HandleFinalBossSpawned(Enemy* boss);
  void HandleBossDamaged(Enemy* boss, float value);

  std::string BossName() const { return _bossNameText ? _bossNameText->GetText() : ""; }
  engine::Slider* GetSlider() const { return _slider.Get(); }

 private:
  engine::Ref<engine::Animator> _animator;
  engine::Ref<ArenaController> _arena;
  engine::Ref<engine::Text> _bossNameText;
  engine::Ref<engine::Slider> _slider;
  engine::Ref<Enemy> _boss;
  float _fullHp = 0;
};
