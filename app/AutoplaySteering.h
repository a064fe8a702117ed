#pragma once
// Where the autoplay bot walks: away from the enemies close to the hero
// (closer ones count more, bosses most), towards the pick-up worth the most
// for its distance (chests and, when hurt, health packs above crystals and
// gold), back inside the arena near its walls, and around obstacles in the
// way. While the hero is healthy it closes in on the boss it is given and
// circles it at close range, where every weapon reaches it; hurt, it runs
// from bosses like from the rest, unless told to go all out (a hero that
// cannot heal would otherwise run for ever). The result is a direction on the ground
// plane (x, z), or zero to stand still, which the bot turns into the
// keyboard's arrow keys.
//
// A hero whose weapons all reach only a short way (an aura, a blade) would
// never hit anything while it runs: while healthy it walks up to the nearest
// enemy instead, and keeps away only from those closer than half its reach.
//
// input:  the hero's position and health fraction, the arena's enemies and
//         pick-ups, the boss to fight (if any), the physics world for obstacle rays
// state:  a detour heading kept for a while when the hero seems stuck
// output: Direction()

#include "engine/core/Math.h"

class ArenaController;
class Enemy;
class Player;

class AutoplaySteering {
 public:
  // Half the side of the square the hero keeps to (the arena's walls are a little beyond).
  void SetBounds(float halfSize) { _halfSize = halfSize; }
  // How far the hero's weapons strike, in world units (the best of them).
  void SetReach(float reach) { _reach = reach; }
  // focus: the boss to fight, or null; allOut: fight it however hurt.
  engine::Vector3 Direction(const Player& hero, const ArenaController& arena, float gameTime,
                            const Enemy* focus = nullptr, bool allOut = false);

 private:
  engine::Vector3 AvoidObstacles(const engine::Vector3& from, engine::Vector3 dir) const;

  float _halfSize = 44;
  float _reach = 100;
  engine::Vector3 _lastCheckPosition{0, 0, 0};
  float _lastCheckTime = -1;
  engine::Vector3 _detour{0, 0, 0};
  float _detourUntil = -1;
  int _detourSide = 1;
};
