#pragma once
// Registers the service components with the engine.

void RegisterServicesTypes();
