#pragma once
// Registers the application shell's components with the engine.

void RegisterShellTypes();
