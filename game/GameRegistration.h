#pragma once
// The game's start-up registration: every engine module's and every game
// module's component and asset types, in dependency order (a module after
// the ones it stands on), then what the registries alone do not install (how
// each weapon level kind fires). The executable calls it once before the
// first content file loads; calling it again changes nothing.

void RegisterGameTypes();
