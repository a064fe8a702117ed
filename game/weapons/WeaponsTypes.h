#pragma once
// Registers the weapons' component types with the engine and installs the
// firing of every weapon level kind that has none yet.

void RegisterWeaponsTypes();
