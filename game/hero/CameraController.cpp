/*
 * Runs two independent coroutines on one follow camera. Run starts in Start, subscribes to the
 * final boss source and then toggles the camera object in an endless loop. The arrival event
 * starts BossShake, which plays the spawn shake to its end and then the distance shake. Both
 * shakes write the same noise gain through SetGain, so they run one after the other.
 */
#include "game/hero/CameraController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/FollowCameraNoise.h"
#include "game/combat/IFinalBossSource.h"
#include "game/hero/Player.h"
#include "game/services/VibrationManager.h"

void CameraController::Fields(engine::Archive& a) {
  a.Field("_activeCamera", _activeCamera);
  a.Field("_cameraSwitchDelay", _cameraSwitchDelay).Range(1, 60);
  a.Field("_bossSpawnShakeDuration", _bossSpawnShakeDuration).Range(0, 3);
  a.Field("_bossDistanceShakeFallof", _bossDistanceShakeFallof).Range(0, 30);
  a.Field("_amplitudeMultiplier", _amplitudeMultiplier).Range(0, 10);
}

void CameraController::Inject(engine::Injector& injector) {
  _vibrationManager = injector.TryResolve<VibrationManager>();
}

void CameraController::Start() { StartCoroutine(Run()); }

namespace {

IFinalBossSource* AsBossSource(engine::Component* component) { return dynamic_cast<IFinalBossSource*>(component); }

}  // namespace

void CameraController::OnDestroy() {
  // The handle may be empty, because no source was found or it is gone; the cast then gives null
  // and nothing is removed.
  if (IFinalBossSource* source = AsBossSource(_bossSource.Get())) source->OnFinalBossArrival().Remove(_bossToken);
}

engine::Routine CameraController::Run() {
  if (_activeCamera) _noise = _activeCamera->GetComponent<engine::FollowCameraNoise>();
  // The scene is searched once, before the first switch, so a source that appears later is not
  // heard.
  for (engine::Component* component : engine::FindObjectsOfType<engine::Component>()) {
    if (IFinalBossSource* source = AsBossSource(component)) {
      _bossSource = component;
      _bossToken = source->OnFinalBossArrival().Add([this](engine::Transform* boss) { HandleFinalBossArrival(boss); });
      break;
    }
  }
  while (true) {
    // The handle is read again on each round: a removed camera is skipped while the loop goes on.
    if (engine::FollowCamera* camera = _activeCamera.Get()) {
      engine::GameObject* go = camera->GetGameObject();
      go->SetActive(!go->IsActiveSelf());
    }
    co_await engine::WaitForSeconds{_cameraSwitchDelay};
  }
}

void CameraController::HandleFinalBossArrival(engine::Transform* boss) {
  // One boss shakes the view at a time: a later final boss takes over.
  StopCoroutine(_bossShake);
  _bossShake = StartCoroutine(BossShake(engine::Ref<engine::Transform>(boss)));
}

engine::Routine CameraController::BossShake(engine::Ref<engine::Transform> boss) {
  co_await SpawnShake();
  co_await DistanceShake(boss);
}

float CameraController::SpawnShakeGain(float elapsed) const {
  // Also keeps a duration of 0 out of the division below. Example: duration 1, multiplier 1, 0.25
  // seconds in gives 0.75.
  if (elapsed >= _bossSpawnShakeDuration) return 0;
  return _amplitudeMultiplier * (1 - elapsed / _bossSpawnShakeDuration);
}

float CameraController::DistanceShakeGain(float distance) const {
  const float f = _bossDistanceShakeFallof;
  if (f <= 0) return 0;  // no reach: no shake
  // Capping the distance at f keeps the gain from going negative. With f = 20 and multiplier 1, 5
  // units give 0.75 and 30 units give 0.
  return (1 - std::min(distance, f) / f) * _amplitudeMultiplier;
}

engine::Routine CameraController::SpawnShake() {
  if (_vibrationManager) _vibrationManager->VibrateHigh();
  const float start = engine::Time::GameTime();
  const float end = start + _bossSpawnShakeDuration;
  while (engine::Time::GameTime() < end) {
    SetGain(SpawnShakeGain(engine::Time::GameTime() - start));
    co_await engine::NextFrame{};
  }
  // The last gain set in the loop can still be above 0, so the shake is ended explicitly.
  SetGain(0);
}

engine::Routine CameraController::DistanceShake(engine::Ref<engine::Transform> boss) {
  engine::Ref<Player> hero = engine::FindObjectOfType<Player>();
  while (true) {
    // A boss or hero that no longer exists leaves nothing to measure.
    if (!boss || !hero) {
      SetGain(0);
      co_return;
    }
    const float d = glm::distance(hero->GetTransform()->GetPosition(), boss->GetPosition());
    SetGain(DistanceShakeGain(d));
    co_await engine::NextFrame{};
  }
}

void CameraController::SetGain(float gain) {
  if (engine::FollowCameraNoise* noise = _noise.Get()) noise->SetAmplitudeGain(gain);
}
