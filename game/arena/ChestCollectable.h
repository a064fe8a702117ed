#pragma once
// A chest: never pulled by the magnet; collecting it opens the chest
// roulette (the run director's business).

#include "game/combat/Collectable.h"

class ChestCollectable : public Collectable {
 public:
  CollectableType Type() const override { return CollectableType::Chest; }
  engine::Event<Collectable*>& OnCollect() override { return _onCollect; }
  void Collect(HeroData& data) override { _onCollect.Invoke(this); }

 private:
  engine::Event<Collectable*> _onCollect;
};
