#pragma once
// Whether this is a development build of the game: the main menu's start
// button opens the level selection instead of the next arena, and the
// development tools are on. A build made with HORDEFALL_DEVELOPMENT_BUILD
// (the debug preset) is one from the start; the executable's --dev switch
// turns any build into one for that run.

namespace DevelopmentBuild {

// The one query the game asks.
bool IsOn();
// Turns the development build on or off for the rest of the run (the --dev
// switch, tests).
void Set(bool on);
// What the build itself was made as, whatever Set has done since.
bool BuiltAsDevelopment();

}  // namespace DevelopmentBuild
