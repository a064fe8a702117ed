#pragma once
// Registers the crowd's component types (the main-thread and job flocks and
// their units, the flat and 3D flock managers and agents, the scene helpers)
// and asset types (the flock behaviours and context filters) with the type
// registry, so that scenes, templates and configuration files can name them.

void RegisterCrowdTypes();
