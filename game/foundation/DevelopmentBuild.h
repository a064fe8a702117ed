#pragma once
// Whether this is a development build: one that shows the tools meant for
// the game's makers (the debug spawn panel of a run, for instance). Debug
// builds are development builds unless told otherwise; the executable may
// switch it at start-up.

bool IsDevelopmentBuild();
void SetDevelopmentBuild(bool development);
