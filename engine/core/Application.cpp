/*
 * Keeps the target frame rate in one process-wide variable, -1 until something sets it.
 */
#include "engine/core/Application.h"

namespace engine {

namespace {
int g_targetFrameRate = -1;
}

int Application::TargetFrameRate() { return g_targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) { g_targetFrameRate = framesPerSecond; }

}  // namespace engine
