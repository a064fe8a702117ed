#pragma once
// Registers the hero's component types (the hero, its two input components,
// the run's joystick, the camera effects and the self-removing effect timer)
// with the engine, so that scenes and templates can name them.

void RegisterHeroTypes();
