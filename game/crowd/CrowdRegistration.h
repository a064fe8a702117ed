#pragma once
// Registers the crowd's component and asset types with the type registry.

void RegisterCrowdTypes();
