#pragma once
// Every type a level scene of the game names: the engine's modules, then each
// game module up to the arena in the order they link, and the weapons' firing.
// The game registers its other modules on top; the arena's tests call this
// alone.

void RegisterLevelTypes();
