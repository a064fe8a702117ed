#pragma once
// A magnet pick-up: collecting it gives the hero nothing itself; the arena
// then sends every experience crystal and coin on the ground to the hero.

#include "game/combat/Collectable.h"

class MagnetCollectable : public Collectable {
 public:
  CollectableType Type() const override { return CollectableType::Magnet; }
  engine::Event<Collectable*>& OnCollect() override { return _onCollect; }
  void Collect(HeroData& data) override { _onCollect.Invoke(this); }

 private:
  engine::Event<Collectable*> _onCollect;
};
