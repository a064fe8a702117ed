#pragma once
// A load for measuring and watching the game under thousands of things at
// once, laid over a running level: `enemies` enemies chasing the hero that
// cannot die, `crystals` experience crystals lying around it beyond its
// magnet, and `projectiles` straight-flying arrows criss-crossing the crowd
// (a projectile that leaves the field comes back in at the opposite edge, so
// the count stays). The arena's waves and the hero's own weapons stop, the
// hero cannot fall, and the time scale is held at 1 (a level-up screen
// does not freeze the load), so every frame runs its fixed steps.
//
// Used by `--scene stress --enemies N --projectiles P` and by the stress
// benchmark; it sets itself up on the first frame its level has a hero.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class ArenaController;
class ForwardMovement;
class GameManager;

struct StressOptions {
  int enemies = 2000;
  int projectiles = 1000;
  int crystals = 5000;
  unsigned seed = 5;
};

class StressLoad : public engine::Component {
 public:
  static constexpr float kField = 40.0f;  // the load lies within +-kField of the hero on x and z

  void SetOptions(const StressOptions& options) { _options = options; }
  const StressOptions& Options() const { return _options; }

  void Update() override;
  void FixedUpdate() override { ++_fixedSteps; }

  // Places the load now; false (and a log line) when the level has no running arena.
  bool SetUp();
  bool IsSetUp() const { return _setUp; }
  // Fixed steps run since the load was placed.
  long long FixedSteps() const { return _fixedSteps; }
  // Hits on enemies since the load was placed.
  long long Hits() const { return _hits; }
  int LiveProjectiles() const;

 private:
  void Maintain();

  StressOptions _options;
  GameManager* _manager = nullptr;
  std::vector<ForwardMovement*> _shots;
  engine::Vector3 _center{0, 0, 0};
  long long _fixedSteps = 0;
  long long _hits = 0;
  bool _setUp = false;
  bool _failed = false;
};

void RegisterStressTypes();
