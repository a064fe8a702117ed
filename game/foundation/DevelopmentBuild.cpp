#include "game/foundation/DevelopmentBuild.h"

namespace {
#ifdef NDEBUG
bool gDevelopment = false;
#else
bool gDevelopment = true;
#endif
}  // namespace

bool IsDevelopmentBuild() { return gDevelopment; }
void SetDevelopmentBuild(bool development) { gDevelopment = development; }
