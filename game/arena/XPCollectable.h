#pragma once
// An experience crystal of one size (set on the template, never None): the
// hero gains its value times the hero's experience boost. It bobs and spins
// through the PeriodicMove and RotateAroundAxis found among its children on
// creation (either may be missing).

#include "engine/core/Ref.h"
#include "game/arena/IdleMotion.h"
#include "game/combat/Collectable.h"
#include "game/config/IXPTypeSource.h"
#include "game/config/XPCrystalType.h"

class XPCollectable : public Collectable, public IXPTypeSource {
 public:
  void Fields(engine::Archive& a) override;
  void Awake() override;

  CollectableType Type() const override { return CollectableType::Xp; }
  engine::Event<Collectable*>& OnCollect() override { return _onCollect; }
  void Collect(HeroData& data) override;
  void ManualUpdate() override;

  XPCrystalType XPType() const override { return _xpType; }
  float Value() const { return _value; }
  void SetValue(float value) { _value = value; }

 private:
  XPCrystalType _xpType = XPCrystalType::Small;
  float _value = 10;
  engine::Event<Collectable*> _onCollect;
  IdleMotion _idleMotion;
};
