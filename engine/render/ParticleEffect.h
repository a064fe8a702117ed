#pragma once
// A small burst or stream of sprite particles in world space: hit sparks,
// frost puffs, level-up rings. On play it emits `burst` particles at once and
// then `rate` per second for `duration` seconds (again and again when it
// loops). Each particle flies from the object's position along a direction
// drawn from its shape at a speed in [speedMin, speedMax], falls by
// `gravity`, and fades from startColor to endColor while its size goes from
// its start size to endSize times it, over a life in [lifeMin, lifeMax]
// seconds of game time. Pooled effects play again each time they are taken
// out (playOnEnable).
//
// The spread of particles is cosmetic, so it draws from a random stream of
// its own and leaves the game's random source alone.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"  // complete before Archive.h reads object references
#include "engine/core/Archive.h"
#include "engine/render/Renderer.h"

namespace engine {

struct Sprite;

enum class ParticleShape { Sphere, Hemisphere, Ring };

class ParticleEffect : public Renderer {
 public:
  ParticleEffect() { _ticks = true; }
  void Fields(Archive& a) override;

  void Play();
  // Stops emitting; with clear the live particles go too.
  void Stop(bool clear = false);
  void Clear() { _particles.clear(); }
  bool IsPlaying() const { return _playing; }
  // Emitting, or particles still alive.
  bool IsAlive() const { return _playing || !_particles.empty(); }
  size_t ParticleCount() const { return _particles.size(); }

  void Tick(float deltaTime) override;
  bool Project(const CameraView& view) override;
  void Emit(RenderContext& context) override;

 protected:
  void OnRendererEnable() override;

 private:
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float life = 1;
    float size = 0.2f;
  };
  float Random01();
  void Spawn(int count);

  std::string _sprite;  // empty: plain squares
  bool _playOnEnable = true;
  bool _loop = false;
  float _duration = 0.5f;
  int _burst = 12;
  float _rate = 0;
  ParticleShape _shape = ParticleShape::Sphere;
  float _lifeMin = 0.3f, _lifeMax = 0.6f;
  float _speedMin = 1.0f, _speedMax = 3.0f;
  float _sizeMin = 0.15f, _sizeMax = 0.3f;
  float _endSize = 0.0f;  // share of the start size at the end of a life
  Color _startColor = Color::White();
  Color _endColor{1, 1, 1, 0};
  float _gravity = 0;
  int _maxParticles = 256;

  std::vector<Particle> _particles;
  bool _playing = false;
  float _elapsed = 0;   // since Play, in the current cycle
  float _emitDebt = 0;  // particles owed by the rate
  uint64_t _rng = 0;
  struct Drawn {
    Vector3 at;    // draw pixels, depth in z
    float half;    // half size in pixels
    float k;       // age / life
  };
  std::vector<Drawn> _drawn;
};

}  // namespace engine

HF_ENUM_NAMES(engine::ParticleShape, {engine::ParticleShape::Sphere, "Sphere"},
              {engine::ParticleShape::Hemisphere, "Hemisphere"}, {engine::ParticleShape::Ring, "Ring"});
