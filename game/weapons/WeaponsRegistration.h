#pragma once
// Registers the weapons' component and asset types (the weapon controller,
// the damage area, the continuous effect rule, the plain and exploding
// projectiles, their movements and the freeze modifier) with the engine, so
// that content files can name them. How each weapon level kind fires is
// installed apart from this, by WeaponFiring::Install.

void RegisterWeaponsTypes();
