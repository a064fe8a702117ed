#pragma once
// Registers the projectile components (the plain and exploding projectiles,
// their movements and the freeze modifier) for content files.

void RegisterProjectileTypes();
