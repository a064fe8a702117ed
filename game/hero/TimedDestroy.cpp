/*
 * Starts a coroutine on enable that waits out the life time on the chosen clock, then destroys the
 * whole object, not just this component.
 */
#include "game/hero/TimedDestroy.h"

#include "engine/core/Archive.h"
#include "engine/core/Engine.h"

void TimedDestroy::Fields(engine::Archive& a) {
  a.Field("_lifeTime", _lifeTime).Min(0);
  a.Field("_gameTime", _gameTime);
}

void TimedDestroy::OnEnable() { StartCoroutine(DestroyLater()); }

engine::Routine TimedDestroy::DestroyLater() {
  if (_gameTime) {
    co_await engine::WaitForSeconds{_lifeTime};
  } else {
    co_await engine::WaitForSecondsRealtime{_lifeTime};
  }
  engine::Destroy(GetGameObject());
}
