#pragma once
// Whatever keeps the pick-ups lying on the ground (the arena), for those
// below it that point at them (the run interface's chest pointer).

#include <vector>

class Collectable;

class ICollectableSource {
 public:
  virtual ~ICollectableSource() = default;
  // The pick-ups on the ground, in the order they were placed.
  virtual std::vector<Collectable*> Collectables() const = 0;
  // False only when no chest lies on the ground (so no walk is needed to find one).
  virtual bool MayHaveChests() const { return true; }
};
