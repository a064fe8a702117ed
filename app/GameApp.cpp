/*
 * Turns the command line into options and then takes one of two paths: a content check that prints
 * its findings and ends, or a game session. Start builds the session in a fixed order (save folder
 * and lock, window, engine and assets, services, profile, first scene), Loop drives it frame by
 * frame until Done says so or the player quits, and Finish writes the closing report and picture.
 * The parts live in one State object, which the destructor takes down from the users to what they
 * use. A failure before the loop gives a non-zero exit code.
 */
#include "app/GameApp.h"

#include <CLI/CLI.hpp>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>

#include "app/Autoplay.h"
#include "app/DebugFigures.h"
#include "app/StressLoad.h"
#include "engine/core/GameObject.h"
#include "app/MenuShowcase.h"
#include "app/TypesSetup.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/DebugPanel.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/Platform.h"
#include "engine/render/AtlasIndex.h"
#include "engine/render/Screen.h"
#include "game/foundation/DevelopmentBuild.h"
#include "game/arena/GameManager.h"
#include "game/progress/ProgressData.h"
#include "game/services/AnalyticsClient.h"
#include "game/services/DebugOptions.h"
#include "game/shell/CompositionRoot.h"

namespace fs = std::filesystem;

namespace {

// The start-up template that carries the application-wide installer.
constexpr const char* kProjectContext = "templates/ProjectContext.json";
constexpr const char* kBuildList = "scenes/scenes.json";
// `--scene stress` plays this level under the stress load.
constexpr const char* kStressScene = "stress";
constexpr const char* kStressLevel = "Meadow";

std::string ExecutableDir() {
  std::error_code ec;
  // This link exists on Linux. Where it cannot be read, ec is set and SDL's base path is used
  // instead, with the current folder as the last resort.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) return exe.parent_path().string();
  char* base = SDL_GetBasePath();
  // SDL hands over memory that the caller must free, so the path is copied before SDL_free.
  std::string dir = base ? base : ".";
  SDL_free(base);
  return dir;
}

// Every sprite and sound that content names must be among what the build
// made: sprites in the atlases under sprites/, clips as files.
void CheckContentNames(engine::LoadReport& report) {
  engine::AssetDatabase* db = engine::AssetDatabase::Current();
  std::vector<engine::AtlasIndex> atlases;
  for (const auto& root : db->Roots()) {
    std::error_code ec;
    // Given an error code, the iterator starts at its end when a root has no sprites folder, so
    // such a root is passed over without an exception.
    for (auto& e : fs::directory_iterator(fs::path(root) / "sprites", ec)) {
      if (e.path().extension() != ".json") continue;
      std::string error;
      if (auto atlas = engine::AtlasIndex::Load(e.path().string(), error)) {
        atlases.push_back(std::move(*atlas));
      } else {
        report.Error(e.path().filename().string(), "", "", error);
      }
    }
  }
  bool warnedNoAtlas = false;
  for (const auto& n : report.Names()) {
    bool found = false;
    std::string what;
    if (n.kind == engine::ContentName::Kind::Sprite) {
      what = "sprite";
      // A sprite name ending in .png is a file of its own, looked up in the content roots; other
      // names must be a sprite or an animation in one of the atlases.
      if (n.name.ends_with(".png")) {
        found = db->Exists(n.name);
      } else {
        // The missing atlases are reported once, ahead of the names; each atlas sprite name still
        // gets its own error below, because nothing can match it.
        if (atlases.empty() && !warnedNoAtlas) {
          report.Error("sprites/", "", "", "no sprite atlases were built; build the content_generated target first");
          warnedNoAtlas = true;
        }
        for (const auto& a : atlases) found = found || a.Find(n.name) || a.FindAnimation(n.name);
      }
    } else {
      what = "sound clip";
      found = db->Exists(n.name);
    }
    if (!found) report.Error(n.file, n.objectPath, n.field, "no " + what + " named \"" + n.name + "\"");
  }
}

}  // namespace

// Only declared in the header, so that including it does not pull in the engine. std::unique_ptr
// needs the full type where it destroys the object, so the constructor and destructor are defined
// below this point.
struct GameApp::State {
  std::unique_ptr<engine::Platform> platform;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::AssetDatabase> assets;
  std::unique_ptr<AppSystems> systems;
  std::unique_ptr<Autoplay> autoplay;
  std::unique_ptr<MenuShowcase> showcase;
  std::vector<std::string> roots;
  // The callback behind this token captures the app, so the destructor removes it before it takes
  // anything down.
  engine::EventToken sceneToken;
  std::optional<double> levelStart;  // game time the first level scene loaded
  // The engine's frame count at that same moment, which lets Done measure a run in frames when its
  // game time stands still.
  int64_t levelStartFrame = 0;
  // Set before the picture is written, so --screenshot-at makes one attempt even if writing fails.
  bool momentTaken = false;
  // Not among the resets in the destructor: the lock goes with State itself, after the systems and
  // the engine that may still use the folder.
  std::unique_ptr<engine::FolderLock> folderLock;
};

// Fills AppOptions while parsing, then makes the checks that span several options or need a closer
// look at the text. Those end with code 2 before any GameApp exists.
int GameApp::Main(int argc, char** argv) {
  AppOptions o;
  CLI::App cli{"Hordefall: steer the hero, survive the waves, beat the boss."};
  cli.add_flag("--headless", o.headless, "run without a window (offscreen video, dummy audio)");
  cli.add_flag("--autoplay", o.autoplay, "let the bot play the run");
  cli.add_flag("--validate", o.validate, "check every content file and exit (non-zero on any error)");
  cli.add_option("--frames", o.frames, "stop after N frames, counted from launch (loading and menus included)");
  cli.add_option("--seconds", o.seconds,
                 "stop after N seconds of game time, counted from launch (loading and menus included)");
  cli.add_option("--run-seconds", o.runSeconds, "stop N seconds of game time after the first level has started");
  cli.add_option("--screenshot-at", o.screenshotAt,
                 "write a PNG to FILE once the first level has run SECONDS of game time")
      ->type_name("SECONDS FILE");
  cli.add_option("--scene", o.scene,
                 "start in this scene of the scene list instead of the start scene; \"stress\": the first level "
                 "under thousands of enemies and projectiles");
  cli.add_option("--enemies", o.stressEnemies, "with --scene stress: enemies chasing the hero")
      ->check(CLI::Range(0, 100000));
  cli.add_option("--projectiles", o.stressProjectiles, "with --scene stress: projectiles crossing the crowd")
      ->check(CLI::Range(0, 100000));
  cli.add_option("--content", o.contentDir, "the content folder");
  cli.add_option("--content-overlay", o.contentOverlay,
                 "a folder of content files that take the place of the content folder's own (to try a change)");
  cli.add_option("--screenshot", o.screenshot, "write a PNG of the last frame to FILE");
  cli.add_option("--width", o.width, "window or offscreen width")->check(CLI::Range(64, 8192));
  cli.add_option("--height", o.height, "window or offscreen height")->check(CLI::Range(64, 8192));
  cli.add_option("--seed", o.seed, "seed the random source so that a run repeats");
  cli.add_option("--save-dir", o.saveDir, "the folder of the saved progress and the log");
  cli.add_flag("--draw-every-frame", o.drawEveryFrame, "headless: draw every frame, not only the last");
  cli.add_option("--hold", o.hold,
                 "with --autoplay: leave the first such screen up and stop a second later "
                 "(a chest, once its roulette has stopped; the bot presses pause 30 s into the run)")
      ->check(CLI::IsMember({"levelup", "chest", "pause", "defeat", "victory"}));
  // Both words arrive as text in one list; the first is turned into a number after parsing.
  std::vector<std::string> every;
  cli.add_option("--screenshot-every", every, "SECONDS DIR: a numbered PNG every SECONDS of game time into DIR")
      ->expected(2);
  cli.add_option("--hero", o.hero, "play the hero of this id (1 = the first of the hero list); it is owned and selected")
      ->check(CLI::Range(1, 65535));
  cli.add_option("--arena", o.arena, "play this arena of the arena list, counted from 1")->check(CLI::Range(1, 1000));
  cli.add_option("--global-perks", o.globalPerks, "set every global perk set to this level (0 = none bought)")
      ->check(CLI::Range(0, 1000));
  cli.add_flag("--dev", o.dev,
               "run as a development build: START opens the level selection, F1 or a three-finger tap the debug "
               "panel (the debug preset builds one already)");
  cli.add_flag("--debug-panel", o.debugPanel, "development builds: open the debug panel at start");
  cli.add_option("--safe-area", o.safeArea,
                 "L,T,R,B: pixels a notch or rounded corners take from the left, top, right and bottom of the screen");
  cli.add_option("--runs", o.runs, "autoplay: play N runs in a row through the menu (default 1 headless)")
      ->check(CLI::Range(1, 100000));
  // The check returns an empty string to accept the value; other text is the error shown to the
  // user.
  cli.add_option("--show-menu", o.showMenu,
                 "open a menu screen and leave it open (for a look or a --screenshot): main, settings, heroes, hero, "
                 "perks, bubble, levels")
      ->check([](const std::string& s) { return MenuShowcase::Knows(s) ? std::string() : "unknown menu screen " + s; });
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // A request for --help comes this way too: CLI11 throws it like a parse error, and exit prints
    // the help and returns 0.
    return cli.exit(e);
  }
  if (!every.empty()) {
    try {
      o.screenshotEvery = std::stod(every[0]);
    } catch (const std::exception&) {
      o.screenshotEvery = 0;
    }
    // Text that is no number was set to 0 and is refused here with zero and negative values. The
    // negated comparison also catches NaN, which std::stod reads from "nan" and which would pass a
    // plain <= 0 test.
    if (!(o.screenshotEvery > 0)) {
      std::cerr << "--screenshot-every: SECONDS must be a number above 0, not '" << every[0] << "'\n";
      return 2;
    }
    o.screenshotDir = every[1];
  }
  if (!o.hold.empty() && !o.autoplay) {
    std::cerr << "--hold needs --autoplay: the bot is what leaves the screen up\n";
    return 2;
  }
  if (!o.safeArea.empty()) {
    float area[4];
    std::string error;
    // Here the parse only refuses bad text before a window opens, against the size asked for. The
    // result is dropped; Start parses again against the real screen.
    if (!ParseSafeArea(o.safeArea, o.width, o.height, area, error)) {
      std::cerr << "--safe-area: " << error << "\n";
      return 2;
    }
  }
  GameApp app(std::move(o));
  return app.Run();
}

// Cuts the text at the commas, the fourth part taking all that is left. A fifth number therefore
// fails: in "10,0,10,0,5" the last part is "0,5", which is not a whole number to its end. The out
// array is written only on success.
bool ParseSafeArea(const std::string& text, int width, int height, float out[4], std::string& error) {
  int inset[4] = {0, 0, 0, 0};
  size_t at = 0;
  for (int i = 0; i < 4; ++i) {
    const size_t end = i < 3 ? text.find(',', at) : text.size();
    if (end == std::string::npos) {
      error = "expected four numbers L,T,R,B, got \"" + text + "\"";
      return false;
    }
    const std::string part = text.substr(at, end - at);
    size_t used = 0;
    try {
      inset[i] = std::stoi(part, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    // std::stoi stops at the first character it cannot use, so used must reach the end: "12px"
    // gives 2 of 4 and is refused. A number too large throws and leaves used at 0. An empty part,
    // as in "1,,2,3", has both at 0, which is why it is tested apart.
    if (part.empty() || used != part.size() || inset[i] < 0) {
      error = "\"" + part + "\" is not a whole number of pixels of 0 or more";
      return false;
    }
    at = end + 1;
  }
  const int left = inset[0], top = inset[1], right = inset[2], bottom = inset[3];
  if (left + right >= width || top + bottom >= height) {
    error = "the insets leave no screen on a " + std::to_string(width) + "x" + std::to_string(height) + " window";
    return false;
  }
  // The text goes left, top, right, bottom, but y is measured from the bottom, so the bottom inset
  // comes second here: "40,10,40,20" on 1280 x 720 gives x 40, y 20, width 1200, height 690.
  out[0] = static_cast<float>(left);
  out[1] = static_cast<float>(bottom);
  out[2] = static_cast<float>(width - left - right);
  out[3] = static_cast<float>(height - top - bottom);
  return true;
}

GameApp::GameApp(AppOptions options) : _options(std::move(options)), _state(std::make_unique<State>()) {}

// Also runs after a content check or a start that stopped halfway, so parts may be null; resetting
// an empty pointer does nothing.
GameApp::~GameApp() {
  // Scenes and services end before the assets they use, the engine before
  // the window.
  if (_state->engine) {
    _state->engine->Scenes().OnSceneLoaded.Remove(_state->sceneToken);
    _state->engine->SendApplicationQuit();
  }
  _state->autoplay.reset();
  _state->showcase.reset();
  _state->systems.reset();
  _state->engine.reset();
  _state->assets.reset();
  if (_state->platform) _state->platform->Shutdown();
}

// Gathers the content roots, the overlay first because its files take the place of the others.
// Returns 2 when a needed folder is missing, 1 when the start or the content check fails, and 0
// after a session that ran.
int GameApp::Run() {
  const std::string exeDir = ExecutableDir();
  if (_options.contentDir.empty()) {
    // Installed: everything beside the executable. Built: the authored folder
    // the build was made from, then the generated one beside the executable.
    if (fs::is_directory(fs::path(exeDir) / "content" / "config")) {
      _options.contentDir = (fs::path(exeDir) / "content").string();
    } else {
      _options.contentDir = HF_SOURCE_CONTENT_DIR;
    }
  }
  _options.generatedDir = (fs::path(exeDir) / "content").string();
  _state->roots = {_options.contentDir};
  if (!_options.contentOverlay.empty()) {
    if (!fs::is_directory(_options.contentOverlay)) {
      engine::Log::Error("the content overlay folder " + _options.contentOverlay + " does not exist");
      return 2;
    }
    _state->roots.insert(_state->roots.begin(), _options.contentOverlay);
  }
  // In an installed game both are the same folder, which must not be listed twice.
  if (_options.generatedDir != _options.contentDir) _state->roots.push_back(_options.generatedDir);
  if (!fs::is_directory(_options.contentDir)) {
    engine::Log::Error("the content folder " + _options.contentDir + " does not exist (see --content)");
    return 2;
  }
  // The art, fonts and sounds are made by the build and sit beside the
  // executable. Without them the game would start with invisible heroes and
  // no text, so a copy of the executable taken away from its build says so
  // and stops instead.
  if (!fs::is_directory(fs::path(_options.generatedDir) / "sprites")) {
    engine::Log::Error("the game's built art is missing: " + _options.generatedDir +
                       " has no sprites folder (start the hordefall of a build folder or an installed game, "
                       "not a copy of the executable on its own)");
    return 2;
  }
  // Branches off before Start, so a content check needs no save folder, no lock and no window.
  if (_options.validate) return Validate();
  if (!Start()) return 1;
  Loop();
  Finish();
  return 0;
}

// Sets up an engine and the assets but no platform or systems, then collects the problems in one
// report so that a single pass shows them together instead of stopping at the first.
int GameApp::Validate() {
  _state->engine = std::make_unique<engine::Engine>();
  _state->assets = std::make_unique<engine::AssetDatabase>();
  _state->assets->SetRoots(_state->roots);
  RegisterAllTypes();
  engine::LoadReport report = _state->assets->ValidateAll();
  // The game cannot start without these two.
  if (!_state->assets->Exists(kBuildList))
    report.Error(kBuildList, "", "", "file not found in the content folders: the game needs its scene list");
  if (!_state->assets->Exists(kProjectContext))
    report.Error(kProjectContext, "", "", "file not found in the content folders: the game needs its start-up template");
  // Has to follow ValidateAll, because it goes through the names gathered in that report.
  CheckContentNames(report);
  for (const auto& issue : report.Issues()) {
    std::cout << (issue.warning ? "warning: " : "error: ") << issue.ToString() << "\n";
  }
  std::cout << "content check: " << report.ErrorCount() << " error(s), "
            << (report.Issues().size() - report.ErrorCount()) << " warning(s)\n";
  // Warnings are printed but leave the exit code at 0.
  return report.HasErrors() ? 1 : 0;
}

// Each step relies on those before it, and a false return ends the process with code 1. What was
// made by then is taken down by the destructor.
bool GameApp::Start() {
  // Saved progress and the log live in the save folder.
  if (_options.saveDir.empty()) _options.saveDir = engine::Platform::DefaultSaveFolder();
  std::error_code ec;
  fs::create_directories(_options.saveDir, ec);
  if (ec) {
    engine::Log::Error("cannot create the save folder " + _options.saveDir + ": " + ec.message());
    return false;
  }
  // One game per save folder: a second copy would play on the same record
  // and one run's gold would be lost. It says so and stops, before it
  // touches the other copy's log or save.
  _state->folderLock = std::make_unique<engine::FolderLock>(_options.saveDir);
  if (_state->folderLock->HeldElsewhere()) {
    const std::string message = "Hordefall is already running: " + _state->folderLock->Problem() +
                                ". Close the other copy first, or start this one with its own --save-dir.";
    engine::Log::Error(message);
    if (!_options.headless) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Hordefall", message.c_str(), nullptr);
    return false;
  }
  engine::Log::SetFileFolder(_options.saveDir);
  // A lock can fail without another copy holding it. The game then goes on without one and only
  // logs the problem.
  if (!_state->folderLock->Held()) engine::Log::Error("the save folder is not locked: " + _state->folderLock->Problem());
  // Seeded before the engine, the content and the first scene, so that what they draw from the
  // random source repeats as well.
  if (_options.seed) engine::Random::InitState(*_options.seed);

  _state->platform = std::make_unique<engine::Platform>();
  engine::PlatformOptions po;
  po.headless = _options.headless;
  po.width = _options.width;
  po.height = _options.height;
  po.controllerMappingsFile = (fs::path(_options.saveDir) / "gamecontrollerdb.txt").string();
  std::string error;
  if (!_state->platform->Init(po, error)) {
    engine::Log::Error("cannot start the display: " + error);
    return false;
  }
  if (!_options.safeArea.empty()) {
    float area[4];
    // Measured against the screen as it turned out, which may differ from the size asked for.
    // Insets that no longer fit are logged and the start goes on without setting them.
    if (ParseSafeArea(_options.safeArea, engine::Screen::Width(), engine::Screen::Height(), area, error)) {
      engine::Screen::SetSafeArea({area[0], area[1], area[2], area[3]});
    } else {
      engine::Log::Error("--safe-area: " + error);
    }
  }
  if (_options.dev) DevelopmentBuild::Set(true);
  if (DevelopmentBuild::IsOn()) engine::Log::Info("development build");

  _state->engine = std::make_unique<engine::Engine>();
  _state->assets = std::make_unique<engine::AssetDatabase>();
  _state->assets->SetRoots(_state->roots);
  // The scenes get a plain pointer while State keeps the ownership, so the assets must outlive the
  // engine.
  _state->engine->Scenes().SetBuilder(_state->assets.get());
  RegisterAllTypes();
  _state->systems = std::make_unique<AppSystems>(*_state->engine, *_state->platform, _options.headless);
  // A headless run does not draw each frame unless told to, which is why the screenshot methods
  // call DrawNow before they save.
  _state->systems->SetDrawEveryFrame(!_options.headless || _options.drawEveryFrame);
  _state->systems->ApplyPhysicsSettings("settings/PhysicsSettings.json");

  engine::LoadReport report;
  std::vector<engine::SceneEntry> buildList;
  if (!_state->assets->LoadBuildList(kBuildList, buildList, report)) {
    report.Log();
    return false;
  }
  _state->engine->Scenes().SetBuildList(buildList);
  // The folder is set before the services are installed, and the profile options come after, since
  // they look up the saved progress among those services.
  CompositionRoot::SetSaveFolder(_options.saveDir);
  if (!CompositionRoot::InstallFromTemplate(*_state->assets, kProjectContext)) return false;
  AnalyticsClient::Shared().SetOutputFolder(_options.saveDir);
  if (!ApplyProfileOptions()) return false;
  if (!_options.showMenu.empty()) _state->showcase = std::make_unique<MenuShowcase>(*_state->engine, _options.showMenu);
  if (_options.autoplay) {
    // A given --runs wins; otherwise a headless bot plays one run and a bot in a window gets 0,
    // meaning no end.
    const int runs = _options.runs.value_or(_options.headless ? 1 : 0);
    _state->autoplay = std::make_unique<Autoplay>(*_state->engine, _options.headless, runs);
    _state->autoplay->Hold(_options.hold);
  }
  if (!_options.screenshotDir.empty()) {
    fs::create_directories(_options.screenshotDir, ec);
    if (ec) {
      engine::Log::Error("cannot create the screenshot folder " + _options.screenshotDir + ": " + ec.message());
      return false;
    }
  }
  // The first level scene (the one with a run director) starts the run's clock.
  _state->sceneToken = _state->engine->Scenes().OnSceneLoaded.Add([this](engine::Scene&, engine::LoadSceneMode) {
    // The handler is added before LoadScene below, so a level that is itself the first scene
    // counts too. Once levelStart is set, later level loads leave the clock alone: the run times
    // count from the first level, not the latest.
    if (_state->levelStart || !_state->engine->FindObjectOfType<GameManager>()) return;
    _state->levelStart = engine::Time::GameTimeDouble();
    _state->levelStartFrame = engine::Time::FrameCount();
  });

  int first = 0;
  const bool stress = _options.scene == kStressScene;
  if (!_options.scene.empty()) {
    // The word "stress" is no scene of the list but stands for the stress level. A negative index
    // means that the name is unknown.
    first = _state->engine->Scenes().BuildIndexOf(stress ? kStressLevel : _options.scene);
    if (first < 0) {
      engine::Log::Error("no scene named '" + _options.scene + "' in the scene list");
      return false;
    }
  }
  engine::Log::Info("starting in scene " + buildList[first].name);
  if (!_state->engine->Scenes().LoadScene(first)) return false;
  if (stress) {
    // Kept across the load; it places its load once the level's run has begun.
    engine::GameObject* go = engine::GameObject::Create("Stress");
    engine::DontDestroyOnLoad(go);
    StressOptions so;
    so.enemies = _options.stressEnemies;
    so.projectiles = _options.stressProjectiles;
    go->AddComponent<StressLoad>()->SetOptions(so);
  }
  // The testers' options, once the first scene is in.
  DebugOptions::Register();
  RegisterDebugFigures();
  if (engine::DebugPanel* panel = _state->systems->Panel()) {
    panel->SetEnabled(DevelopmentBuild::IsOn());
    if (_options.debugPanel) {
      panel->SetOpen(true);
      // Opening does not take hold while the panel is disabled, so the state is read back to tell
      // the user why nothing appeared.
      if (!panel->IsOpen()) engine::Log::Warning("--debug-panel: the debug panel opens in development builds only (--dev)");
    }
  }
  return true;
}

// Changes the loaded profile in memory, before the first scene is loaded, so that scene already
// finds the chosen hero, arena and perks. Without any of the three options it does not even look
// for the progress; an unknown hero or arena stops the start.
bool GameApp::ApplyProfileOptions() {
  if (!_options.hero && !_options.arena && !_options.globalPerks) return true;
  auto* progress = _state->engine->GetInjector().TryResolve<ProgressData>();
  if (!progress || !progress->CurrentPlayer || !progress->GetGameConfig()) {
    engine::Log::Error("--hero, --arena and --global-perks need the saved progress, which is not installed");
    return false;
  }
  PlayerData& profile = *progress->CurrentPlayer;
  const GameConfig& game = *progress->GetGameConfig();
  if (_options.hero) {
    bool known = false;
    // The option is a hero's id, not a place in the list, so the list is searched for it.
    for (size_t i = 0; i < game.Heroes().size(); ++i) known = known || game.HeroIdAt(i) == *_options.hero;
    if (!known) {
      engine::Log::Error("--hero " + std::to_string(*_options.hero) + ": the game configuration has no hero of that id");
      return false;
    }
    profile.SelectedHero = *_options.hero;
    // Added only when not owned yet, so using the option again does not list the hero twice.
    if (std::find(profile.BoughtedHeroes.begin(), profile.BoughtedHeroes.end(), *_options.hero) ==
        profile.BoughtedHeroes.end()) {
      profile.BoughtedHeroes.push_back(*_options.hero);
    }
  }
  if (_options.arena) {
    const int32_t count = static_cast<int32_t>(game.Arenas().size());
    if (*_options.arena > count) {
      engine::Log::Error("--arena " + std::to_string(*_options.arena) + ": the game has " + std::to_string(count) +
                         " arena(s)");
      return false;
    }
    // The option counts from 1 and the progress from 0: --arena 3 stores 2. The test above makes
    // the number of arenas the highest value allowed; the parser has already refused values below
    // 1.
    profile.LevelProgress = *_options.arena - 1;
  }
  if (_options.globalPerks) {
    for (const auto& set : game.GlobalPerksSets()) {
      if (!set) continue;
      // Each set is capped at its own top level: --global-perks 10 gives 5 to a set whose highest
      // level is 5.
      profile.GlobalPerksLevels[set->Id()] = std::min(*_options.globalPerks, set->MaxLevel());
    }
  }
  engine::Log::Info("profile for this session: hero " + std::to_string(profile.SelectedHero) + ", arena " +
                    std::to_string(profile.LevelProgress + 1));
  return true;
}

// Asked before each frame with the number of frames already run, so --frames 100 runs frames 0 to
// 99. The limits are independent, and the first one reached ends the loop.
bool GameApp::Done(int64_t frame) const {
  if (_options.frames && frame >= *_options.frames) return true;
  if (_state->autoplay && _state->autoplay->HoldOver()) return true;
  // A finished bot ends only a headless process; a window stays open for the player. While a
  // screen is being held, HoldOver decides instead.
  if (_options.headless && _state->autoplay && _state->autoplay->Finished() && !_state->autoplay->Holding()) return true;
  if (_options.seconds) {
    if (engine::Time::GameTimeDouble() >= *_options.seconds) return true;
    // A run frozen for good (a screen nobody closes) still ends.
    if (frame >= static_cast<int64_t>(*_options.seconds * 60.0 * 20.0) + 600) return true;
  }
  if (_options.runSeconds) {
    // RunTime is empty until the first level has loaded, so time spent in menus cannot trip this
    // limit.
    if (const auto t = RunTime(); t && *t >= *_options.runSeconds) return true;
    // Frozen for good, as above.
    if (_state->levelStart &&
        frame - _state->levelStartFrame >= static_cast<int64_t>(*_options.runSeconds * 60.0 * 20.0) + 600)
      return true;
  }
  return false;
}

std::optional<double> GameApp::RunTime() const {
  if (!_state->levelStart) return std::nullopt;
  return engine::Time::GameTimeDouble() - *_state->levelStart;
}

void GameApp::TakeMomentScreenshot() {
  if (!_options.screenshotAt || _state->momentTaken) return;
  const auto t = RunTime();
  // Fires on the first frame at or past the wanted second, so the picture may be up to one frame
  // late; a run that ends earlier takes none.
  if (!t || *t < _options.screenshotAt->first) return;
  _state->momentTaken = true;
  _state->systems->DrawNow();
  WriteScreenshot(_options.screenshotAt->second);
}

// Saves what has already been drawn, so callers draw first.
bool GameApp::WriteScreenshot(const std::string& file) {
  std::string error;
  if (_state->platform->SaveScreenshot(file, error)) {
    engine::Log::Info("screenshot written to " + file);
    return true;
  }
  engine::Log::Error("screenshot failed: " + error);
  return false;
}

void GameApp::Loop() {
  // input: SDL events and the clock
  // in/out state: the engine's world
  // output: frames until quit or the requested length
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  int64_t frame = 0;
  // Headless, each frame counts as 1/60 s however long it took, so a run can go faster than real
  // time and its steps do not depend on the machine. In a window the step is the real time since
  // the last frame.
  const bool fixedDelta = _options.headless;
  int shot = 0;
  // The first numbered picture is due after one full interval, not at the start.
  double nextShot = _options.screenshotEvery;
  while (!Done(frame)) {
    if (_state->autoplay) _state->autoplay->BeforeFrame();
    if (_state->showcase) _state->showcase->BeforeFrame();
    // A false return means that the player quits; the loop ends before this frame is run or
    // counted.
    if (!_state->platform->PollEvents()) break;
    float dt = 1.0f / 60.0f;
    if (!fixedDelta) {
      const auto now = Clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    // Started after the events are polled and read again before any screenshot, so the bot's frame
    // time covers only the engine's frame and EndFrame.
    const auto frameStart = Clock::now();
    _state->engine->Frame(dt);
    _state->systems->EndFrame();
    if (_state->autoplay) {
      _state->autoplay->AfterFrame(std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count());
    }
    if (_options.screenshotEvery > 0 && engine::Time::GameTimeDouble() >= nextShot) {
      // Steps from the planned time, not the actual one, so lateness does not add up: with an
      // interval of 2 s, a picture taken at 2.01 leaves the next one due at 4, not 4.01.
      nextShot += _options.screenshotEvery;
      char name[32];
      // Counts from 0001, padded to four digits so that the files sort in the order taken, up to
      // 9999.
      std::snprintf(name, sizeof name, "shot-%04d.png", ++shot);
      Screenshot((fs::path(_options.screenshotDir) / name).string());
    }
    TakeMomentScreenshot();
    ++frame;
  }
  engine::Log::Info("stopped after " + std::to_string(frame) + " frames, " +
                    std::to_string(engine::Time::GameTime()) + " s of game time");
}

// Runs after the loop but before the destructor, while the bot and the systems it needs still
// exist.
void GameApp::Finish() {
  AnalyticsClient::Shared().Flush();
  if (_state->autoplay) std::cout << _state->autoplay->FinalReport() << std::endl;
  if (!_options.screenshot.empty()) Screenshot(_options.screenshot);
}

// Draws first, because a headless run may not have drawn the current frame and the file would show
// an older picture or none.
bool GameApp::Screenshot(const std::string& file) {
  _state->systems->DrawNow();
  return WriteScreenshot(file);
}
