#pragma once
// A projectile that flies out like a straight one, slows down, stands still
// half its back time after launch and flies back along its line at full
// speed from its back time on, past its start point until its life ends.
// Each fixed step moves it at the speed worked out in the step before.

#include "game/weapons/ForwardMovement.h"

class BoomerangMovement : public ForwardMovement {
 public:
  void Fields(engine::Archive& a) override;
  void FixedUpdate() override;

  void Setup(ChargeInfo& info) override;

 private:
  float _backTime = 1;  // seconds from launch until it flies back at full speed; set on the template
  float _startSpeed = 0;
  float _endSpeed = 0;
  float _progress = 0;  // 0 at launch, 1 at the back time
};
