#include "engine/core/Application.h"

namespace engine {

namespace {
int g_targetFrameRate = -1;
#if defined(HF_DEVELOPMENT_BUILD)
bool g_development = true;
#else
bool g_development = false;
#endif
}  // namespace

int Application::TargetFrameRate() { return g_targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) { g_targetFrameRate = framesPerSecond; }
bool Application::IsDevelopmentBuild() { return g_development; }
void Application::SetDevelopmentBuild(bool on) { g_development = on; }

}  // namespace engine
