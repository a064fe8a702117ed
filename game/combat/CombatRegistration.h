#pragma once
// Registers the combat module's component types (the nearest-enemy finder
// and the hero's magnet) with the engine, so that templates can name them.

void RegisterCombatTypes();
