// Every test program runs headless: SDL's offscreen video and dummy audio,
// unless the caller chose otherwise. Linked into each test executable.

#include <cstdlib>

namespace {

struct HeadlessEnvironment {
  HeadlessEnvironment() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
};

const HeadlessEnvironment g_headless;

}  // namespace
