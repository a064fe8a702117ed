#pragma once
// What the run interface reads of the hero (the pause list, the chests, the
// bar over the hero's head) without knowing the hero's type: the component
// that implements it sits on the hero's object, whose transform is where
// the hero stands.

#include <vector>

#include "game/progress/PerkCommonData.h"

namespace engine {
class Transform;
}  // namespace engine

class IHeroStatus {
 public:
  virtual ~IHeroStatus() = default;
  // The perks, then the weapons, the hero holds, with their owned levels.
  virtual std::vector<PerkCommonData> GetCollectedPerks() const = 0;
  virtual bool IsDead() const = 0;
  virtual engine::Transform* HeroTransform() const = 0;
};
