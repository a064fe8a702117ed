#pragma once
// Registers the foundation's component types and layer names with the engine.

void RegisterFoundationTypes();
