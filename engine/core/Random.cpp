#include "engine/core/Random.h"

#include <chrono>

namespace engine {

namespace {

// xoshiro256** with a splitmix64 seeder: fast, good quality, repeatable.
struct State {
  uint64_t s[4];
  State() { Seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())); }
  void Seed(uint64_t seed) {
    for (auto& v : s) {
      seed += 0x9E3779B97F4A7C15ull;
      uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      v = z ^ (z >> 31);
    }
  }
  static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t Next() {
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
  }
};

State& Rng() {
  static State state;
  return state;
}

}  // namespace

void Random::InitState(uint64_t seed) { Rng().Seed(seed); }

uint64_t Random::NextBits() { return Rng().Next(); }

float Random::Value() {
  // 24 random bits over 2^24 - 1 steps, so 0 and 1 are both reachable.
  const uint32_t bits = static_cast<uint32_t>(Rng().Next() >> 40);
  return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(Rng().Next() % span));
}

// Rejection sampling keeps the points uniform; on average under two tries
// for the circle and two for the sphere.
Vector2 Random::InsideUnitCircle() {
  for (;;) {
    const Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (p.x * p.x + p.y * p.y <= 1.0f) return p;
  }
}

Vector3 Random::InsideUnitSphere() {
  for (;;) {
    const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
}

}  // namespace engine
