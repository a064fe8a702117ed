#pragma once
// Registers the run interface's components with the engine.

void RegisterRunUITypes();
