#pragma once
// A gold coin: the hero gains its value times the hero's gold boost,
// truncated towards zero. The arena may override the value when it creates
// one. Bobs and spins like an experience crystal.

#include "engine/core/Ref.h"
#include "game/arena/IdleMotion.h"
#include "game/combat/Collectable.h"

class CurrencyCollectable : public Collectable {
 public:
  void Fields(engine::Archive& a) override;
  void Awake() override;

  CollectableType Type() const override { return CollectableType::Currency; }
  engine::Event<Collectable*>& OnCollect() override { return _onCollect; }
  void Collect(HeroData& data) override;
  void ManualUpdate() override;

  int Value() const { return _value; }
  void SetValue(int value) { _value = value; }

 private:
  int _value = 5;
  engine::Event<Collectable*> _onCollect;
  IdleMotion _idleMotion;
};
