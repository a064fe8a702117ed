#include "game/arena/PeriodicMove.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

void PeriodicMove::Fields(engine::Archive& a) {
  a.Field("_wiggleSpeed", _wiggleSpeed);
  a.Field("_maxWiggleOffset", _maxWiggleOffset);
}

void PeriodicMove::Awake() {
  _startLocalPos = GetTransform()->GetLocalPosition();
  // Seen by no camera yet: a pick-up dropped off screen does not bob for nobody.
  if (engine::RenderSystem::Current()) SetAwake(false);
}

void PeriodicMove::ManualUpdate() {
  if (!IsEnabled()) return;
  const float c = std::cos(engine::Time::GameTime() * _wiggleSpeed);
  GetTransform()->SetLocalPosition(_startLocalPos + _maxWiggleOffset * c);
}
