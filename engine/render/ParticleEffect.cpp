/*
 * Simulates particles in world space and draws them as camera-facing squares. Play seeds the
 * random stream and spawns the burst; Tick then ages, moves and removes particles and spawns what
 * the rate and the loop call for. Project turns the live particles into pixel squares in _drawn,
 * and Emit draws that list, so Emit must follow the Project call for the same camera.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteLibrary.h"

namespace engine {

void ParticleEffect::Fields(Archive& a) {
  Renderer::Fields(a);
  a.Field("sprite", _sprite);
  a.Field("playOnEnable", _playOnEnable);
  a.Field("loop", _loop);
  a.Field("duration", _duration).Min(0.0f);
  a.Field("burst", _burst).Min(0);
  a.Field("rate", _rate).Min(0.0f);
  a.Field("shape", _shape);
  // Project divides by life, so this bound must stay above zero.
  a.Field("lifeMin", _lifeMin).Min(0.01f);
  a.Field("lifeMax", _lifeMax).Min(0.01f);
  a.Field("speedMin", _speedMin).Min(0.0f);
  a.Field("speedMax", _speedMax).Min(0.0f);
  a.Field("sizeMin", _sizeMin).Min(0.0f);
  a.Field("sizeMax", _sizeMax).Min(0.0f);
  a.Field("endSize", _endSize).Min(0.0f);
  a.Field("startColor", _startColor);
  a.Field("endColor", _endColor);
  a.Field("gravity", _gravity);
  a.Field("maxParticles", _maxParticles).Range(1, 4096);
  if (a.IsLoading()) {
    if (_lifeMax < _lifeMin) a.Error(a.FieldPath("lifeMax"), "is below lifeMin");
    if (_speedMax < _speedMin) a.Error(a.FieldPath("speedMax"), "is below speedMin");
    if (_sizeMax < _sizeMin) a.Error(a.FieldPath("sizeMax"), "is below sizeMin");
  }
}

void ParticleEffect::OnRendererEnable() {
  if (_playOnEnable) Play();
}

float ParticleEffect::Random01() {
  // xorshift64*: cheap and good enough for where a spark flies.
  _rng ^= _rng >> 12;
  _rng ^= _rng << 25;
  _rng ^= _rng >> 27;
  // The shift keeps the top 24 bits, which a float holds exactly, so the result lies in [0, 1) and
  // never rounds up to 1.
  return static_cast<float>((_rng * 2685821657736338717ULL) >> 40) / static_cast<float>(1 << 24);
}

void ParticleEffect::Play() {
  // Zero means not yet seeded, and xorshift would stay at zero for good. Mixing in the instance id
  // gives effects different streams; a replay carries on with the stream instead of repeating it.
  if (_rng == 0) _rng = 0x9E3779B97F4A7C15ULL ^ (static_cast<uint64_t>(GetInstanceID()) * 0xBF58476D1CE4E5B9ULL);
  _playing = true;
  _elapsed = 0;
  _emitDebt = 0;
  Spawn(_burst);
}

void ParticleEffect::Stop(bool clear) {
  _playing = false;
  if (clear) _particles.clear();
}

void ParticleEffect::Spawn(int count) {
  const Vector3 origin = GetTransform()->GetPosition();
  // Particles over the cap are dropped, not owed: with 250 alive and a cap of 256, a burst of 12
  // adds 6.
  for (int i = 0; i < count && static_cast<int>(_particles.size()) < _maxParticles; ++i) {
    Vector3 dir;
    if (_shape == ParticleShape::Ring) {
      const float a = Random01() * 6.2831853f;
      dir = Vector3(std::cos(a), 0, std::sin(a));
    } else {
      // Uniform on the sphere: z uniform in [-1, 1], angle uniform.
      const float z = Random01() * 2.0f - 1.0f;
      const float a = Random01() * 6.2831853f;
      // Makes the direction unit length: z = 0.6 gives r = 0.8. The max keeps rounding from
      // handing sqrt a negative number.
      const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
      dir = Vector3(r * std::cos(a), z, r * std::sin(a));
      // Mirroring the lower half upwards keeps the spread uniform.
      if (_shape == ParticleShape::Hemisphere) dir.y = std::abs(dir.y);
    }
    Particle p;
    p.position = origin;
    p.velocity = dir * (_speedMin + (_speedMax - _speedMin) * Random01());
    p.life = _lifeMin + (_lifeMax - _lifeMin) * Random01();
    p.size = _sizeMin + (_sizeMax - _sizeMin) * Random01();
    _particles.push_back(p);
  }
}

void ParticleEffect::Tick(float dt) {
  if (dt <= 0) return;
  for (Particle& p : _particles) {
    p.age += dt;
    // Velocity changes before position: from rest with gravity 10 and dt 0.1, velocity becomes -1
    // and the particle drops 0.1 in the same tick.
    p.velocity.y -= _gravity * dt;
    p.position += p.velocity * dt;
  }
  // Runs even after emission stops, so leftovers die out, and before Spawn, so the dead free room
  // under the cap.
  std::erase_if(_particles, [](const Particle& p) { return p.age >= p.life; });
  if (!_playing) return;
  _elapsed += dt;
  if (_rate > 0) {
    // Carries fractions between ticks: a rate of 20 at dt 0.016 owes 0.32 a tick, so the fourth
    // tick reaches 1.28, spawns one and keeps 0.28.
    _emitDebt += _rate * dt;
    const int n = static_cast<int>(_emitDebt);
    _emitDebt -= static_cast<float>(n);
    Spawn(n);
  }
  if (_elapsed >= _duration) {
    // A zero duration cannot loop, as fmod by zero gives NaN; it ends on its first tick.
    if (_loop && _duration > 0) {
      // Keeps the overshoot: 0.52 of 0.5 starts the next cycle at 0.02. A tick spanning several
      // cycles still gives one burst.
      _elapsed = std::fmod(_elapsed, _duration);
      Spawn(_burst);
    } else {
      _playing = false;
    }
  }
}

bool ParticleEffect::Project(const CameraView& view) {
  _drawn.clear();
  for (const Particle& p : _particles) {
    const Vector3 d = view.WorldToDraw(p.position);
    if (d.z < view.nearClip || d.z > view.farClip) continue;
    const float k = std::clamp(p.age / p.life, 0.0f, 1.0f);
    // Linear from 1 to _endSize: a start size of 0.2 with _endSize 0.5 is 0.15 at half life.
    const float size = p.size * (1.0f + (_endSize - 1.0f) * k);
    _drawn.push_back({d, 0.5f * size * view.PixelsPerUnit(d.z), k});
  }
  if (_drawn.empty()) return false;
  // The object's own depth, so the whole effect sorts as one item.
  _depth = view.WorldToViewport(GetTransform()->GetPosition()).z;
  return true;
}

void ParticleEffect::Emit(RenderContext& ctx) {
  // Without a sprite the texture stays null and the squares are drawn in plain colour.
  const Sprite* sprite = _sprite.empty() ? nullptr : ctx.library.Find(_sprite);
  SDL_Texture* texture = nullptr;
  SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  if (sprite) {
    const SpriteLibrary::Textures& t = ctx.library.PageTextures(sprite->page);
    texture = t.picture;
    if (!texture) return;
    const float s = t.pictureScale, o = t.pictureOffset;
    const float u0 = t.uOffset + sprite->uv.x * t.uScale, u1 = t.uOffset + sprite->uv.z * t.uScale;
    uv[0] = {u0, sprite->uv.y * s + o};
    uv[1] = {u1, sprite->uv.y * s + o};
    uv[2] = {u1, sprite->uv.w * s + o};
    uv[3] = {u0, sprite->uv.w * s + o};
  }
  // Adding 0.5 rounds to nearest: 0.5 becomes 128.
  auto toByte = [](float f) { return static_cast<Uint8>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
  for (const Drawn& d : _drawn) {
    const float k = d.k;
    const SDL_Color c{toByte(_startColor.r + (_endColor.r - _startColor.r) * k),
                      toByte(_startColor.g + (_endColor.g - _startColor.g) * k),
                      toByte(_startColor.b + (_endColor.b - _startColor.b) * k),
                      toByte(_startColor.a + (_endColor.a - _startColor.a) * k)};
    // Corners run in the same order as uv; changing one order alone would twist the picture.
    const SDL_FPoint pos[4] = {{d.at.x - d.half, d.at.y - d.half},
                               {d.at.x + d.half, d.at.y - d.half},
                               {d.at.x + d.half, d.at.y + d.half},
                               {d.at.x - d.half, d.at.y + d.half}};
    ctx.batch.Quad(texture, pos, uv, c);
  }
}

}  // namespace engine
