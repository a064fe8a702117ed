#pragma once
// The game application: reads the command line, opens the window (or the
// offscreen surface), sets up the engine and its systems, installs the
// application-wide services, loads the start scene and runs the frame loop
// until the player quits or the requested frames or game seconds have run.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

struct AppOptions {
  bool headless = false;
  bool autoplay = false;
  bool validate = false;
  std::optional<int64_t> frames;
  std::optional<double> seconds;  // game seconds from launch, loading and menus included
  std::optional<double> runSeconds;  // game seconds from the start of the first level
  // A PNG of the moment the first level has run this many game seconds.
  std::optional<std::pair<double, std::string>> screenshotAt;
  std::string scene;              // start in this scene of the build list
  std::string contentDir;
  std::string contentOverlay;  // files here take the place of the content's own
  std::string generatedDir;
  std::string screenshot;
  std::string saveDir;
  int width = 1280;
  int height = 720;
  std::optional<uint64_t> seed;
  bool drawEveryFrame = false;
  // `--scene stress`: the first level under a stress load of this many
  // enemies and projectiles (see StressLoad).
  int stressEnemies = 2000;
  int stressProjectiles = 1000;
  bool dev = false;             // a development build for this run
  std::string safeArea;         // "L,T,R,B": pixels the device keeps from each side
  std::optional<int> runs;      // autoplay: runs in a row (headless default 1, window: no end)
  std::string showMenu;         // a menu screen to open and leave open
};

// Reads "L,T,R,B" (whole pixels, each at least 0) into the safe area of a
// width x height screen: x, y (from the bottom-left), width, height. False,
// with a message, for anything else or insets that leave nothing.
bool ParseSafeArea(const std::string& text, int width, int height, float out[4], std::string& error);

class GameApp {
 public:
  // Exit code of the process.
  static int Main(int argc, char** argv);

  explicit GameApp(AppOptions options);
  ~GameApp();
  int Run();

 private:
  int Validate();
  bool Start();
  void Loop();
  bool Done(int64_t frame) const;
  // Game seconds since the first level started, or nothing before it has.
  std::optional<double> RunTime() const;
  void TakeMomentScreenshot();
  bool WriteScreenshot(const std::string& file);
  void Finish();

  AppOptions _options;
  struct State;
  std::unique_ptr<State> _state;
};
