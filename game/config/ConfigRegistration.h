#pragma once
// Registers the configuration asset types with the engine, so that content
// files can name them in "$type".

void RegisterConfigTypes();
