#pragma once
// The final boss's health panel: out of sight until the final boss comes;
// then it shows the boss's name, plays "Show" and follows the boss's health
// at every hit: its hit points over its configured ones, or over those it
// came with when a later loop of the arena gave it more. The run director
// (above the interface) tells it of the boss and of each hit.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class BossPanel : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;
  void Start() override;

  // The final boss came, with its name, its configured and its present hit points.
  void HandleFinalBossSpawned(const std::string& name, float configuredHp, float hp);
  // The boss was hit and has hp left.
  void HandleBossDamaged(float hp);

  std::string BossName() const { return _bossNameText ? _bossNameText->GetText() : ""; }
  engine::Slider* GetSlider() const { return _slider.Get(); }

 private:
  bool HasAnimation() const { return _animator && _animator->GetController(); }

  engine::Ref<engine::Animator> _animator;
  engine::Ref<engine::Text> _bossNameText;
  engine::Ref<engine::Slider> _slider;
  float _fullHp = 0;
};
