#pragma once
// Registers the screen framework's component types (panels, screens, the
// safe-area fitter and the swipe detector) so that scenes can name them.

void RegisterFoundationUITypes();
