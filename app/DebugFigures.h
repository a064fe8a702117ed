#pragma once
// The run's live figures on the debug panel: enemies and pick-ups the arena
// tracks, projectiles, damage areas and floating numbers in use, and the
// pools' sizes. Each readout looks the run up when the panel draws, so it
// reads "-" outside a run.

void RegisterDebugFigures();
