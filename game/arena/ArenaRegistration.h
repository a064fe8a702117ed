#pragma once
// Registers the arena's component types (the run director, the arena
// controller, enemies, pick-ups, the motion helpers) with the type registry,
// so that scenes and templates can name them.

void RegisterArenaTypes();
