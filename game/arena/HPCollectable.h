#pragma once
// A health pack: adds its value to the hero's hit points with no cap at the
// maximum (the hero's next regeneration tick pulls them back).

#include "game/combat/Collectable.h"

class HPCollectable : public Collectable {
 public:
  void Fields(engine::Archive& a) override;

  CollectableType Type() const override { return CollectableType::Hp; }
  engine::Event<Collectable*>& OnCollect() override { return _onCollect; }
  void Collect(HeroData& data) override;

  float Value() const { return _value; }
  void SetValue(float value) { _value = value; }

 private:
  float _value = 0;
  engine::Event<Collectable*> _onCollect;
};
