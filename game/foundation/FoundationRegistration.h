#pragma once
// Registers the foundation's component types (the pools, the screen
// framework's panels and screens, the safe-area fitter, the swipe detector)
// and the layer names with the engine, so that content files can name them.

void RegisterFoundationTypes();
