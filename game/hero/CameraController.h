#pragma once
// The level's camera effects: from the first frame it switches the active
// state of one follow camera every _cameraSwitchDelay seconds (the first
// switch at once), for as long as it lives; when it hears of the final
// boss's arrival (from the first IFinalBossSource of the scene) it shakes that camera through its noise, first a shake fading over
// _bossSpawnShakeDuration seconds, then, without end, a shake that grows as
// the boss nears the hero and is gone at _bossDistanceShakeFallof units or
// more. Every time here is game time, so switching and shakes stand still
// while the run is frozen.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class FollowCamera;
class FollowCameraNoise;
class Transform;
}  // namespace engine
class IFinalBossSource;
class Player;
class VibrationManager;

class CameraController : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;
  void Inject(engine::Injector& injector) override;
  void Start() override;
  void OnDestroy() override;

  // The final boss's arrival: the boss shake for this boss.
  void HandleFinalBossArrival(engine::Transform* boss);

  // The shake strengths, for a shake `elapsed` seconds into the spawn shake
  // and for a boss `distance` units from the hero.
  float SpawnShakeGain(float elapsed) const;
  float DistanceShakeGain(float distance) const;

 private:
  engine::Routine Run();
  engine::Routine BossShake(engine::Ref<engine::Transform> boss);
  engine::Routine SpawnShake();
  engine::Routine DistanceShake(engine::Ref<engine::Transform> boss);
  void SetGain(float gain);

  engine::Ref<VibrationManager> _vibrationManager;
  engine::Ref<engine::FollowCamera> _activeCamera;
  engine::Ref<engine::Component> _bossSource;  // the component that is the IFinalBossSource
  engine::Ref<engine::FollowCameraNoise> _noise;
  float _cameraSwitchDelay = 1;         // seconds
  float _bossSpawnShakeDuration = 1;    // seconds
  float _bossDistanceShakeFallof = 20;  // world units
  float _amplitudeMultiplier = 1;

  engine::EventToken _bossToken;
  engine::Coroutine _bossShake;
};
