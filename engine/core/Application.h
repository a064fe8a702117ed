#pragma once
// What the game may ask of the application as a whole: the platform kind and
// a target frame rate that the frame loop honours (-1: the platform default,
// which on desktop is the display's refresh through vsync).

namespace engine {

class Application {
 public:
  static constexpr bool IsMobilePlatform() {
#if defined(__ANDROID__) || (defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
    return true;
#else
    return false;
#endif
  }
  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);
};

}  // namespace engine
