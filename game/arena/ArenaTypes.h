#pragma once
// Registers the arena's component types (enemies, pick-ups, the magnet, the
// nearest-enemy finder, the motion helpers, the arena controller) with the
// type registry, so that scenes and templates can name them.

void RegisterArenaTypes();
