#pragma once
// One line of a drop table: what is dropped, and its chance (0..1) given
// that no earlier line of the table was chosen.

#include "engine/core/Archive.h"
#include "game/config/CollectableType.h"

class DropElement {
 public:
  DropElement() = default;
  DropElement(::CollectableType type, float probability) : _collectableType(type), _probability(probability) {}
  void Fields(engine::Archive& a);

  ::CollectableType CollectableType() const { return _collectableType; }
  float Probability() const { return _probability; }

 private:
  ::CollectableType _collectableType = ::CollectableType::None;
  float _probability = 0;
};
