/*
 * Holds a run-time flag that starts at the compiled-in value; Set changes only the flag, so
 * BuiltAsDevelopment keeps its answer.
 */
#include "game/foundation/DevelopmentBuild.h"

namespace {

#ifdef HF_DEVELOPMENT_BUILD
constexpr bool kBuiltAsDevelopment = true;
#else
constexpr bool kBuiltAsDevelopment = false;
#endif

bool g_on = kBuiltAsDevelopment;

}  // namespace

namespace DevelopmentBuild {

bool IsOn() { return g_on; }
void Set(bool on) { g_on = on; }
bool BuiltAsDevelopment() { return kBuiltAsDevelopment; }

}  // namespace DevelopmentBuild
