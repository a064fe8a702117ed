#pragma once
// The autoplay bot: plays the whole game loop through the same input paths
// as a person. In the menu it shops and presses START (MenuBot); in a run it
// steers with the keyboard's arrow keys (see AutoplaySteering), presses the
// on-screen joystick to resume after every freeze, picks level-up offers
// with the keys 1-3 of the level-up screens and takes chests with Enter; at
// the end of a run it presses the victory screen's CONTINUE or the defeat
// screen's MENU, which lead back to the menu and the next run. Buttons are
// pressed with taps at their place on screen (BotPointer).
//
// It keeps the numbers of each run for the one-line summary printed when
// the run ends ("run: result=... seconds=... wave=... level=... kills=...")
// and of the series of runs for the "series:" line printed at the end. The
// bot lives in the application, not in the game: it only reads game objects
// and plays input into engine::Input's scripted source.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/AutoplaySteering.h"
#include "app/MenuBot.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"
#include "game/config/CollectableType.h"

namespace engine {
class Engine;
class Scene;
enum class LoadSceneMode;
}  // namespace engine
class ArenaController;
class Enemy;
class GameManager;
class Player;
class UIGameRoot;

class Autoplay {
 public:
  // runs: how many runs the series plays (0: no end). Once they are played
  // the bot goes back to the menu and stops there.
  Autoplay(engine::Engine& engine, bool headless, int runs);
  ~Autoplay();

  // Decides and queues this frame's input; call before the frame's events are polled.
  void BeforeFrame();
  // The wall-clock milliseconds the frame took (simulation and drawing).
  void AfterFrame(double frameMs);

  // The series has been played and the bot is back in the menu.
  bool Finished() const { return _seriesDone; }
  // "run: result=victory seconds=..." for the run in progress or the last
  // one (timeout when it has not ended).
  std::string Summary() const;
  // What the end of the process prints: the line of a run cut short, if
  // any, then "series: runs=... victories=... defeats=...".
  std::string FinalReport() const;
  std::string SeriesLine() const;

  // For review: the first screen of this kind (levelup, chest, pause, defeat,
  // victory) is left up instead of answered; for pause the bot presses the
  // pause button once, 30 s into the run, and for defeat it stops dodging.
  void Hold(const std::string& screen) { _hold = screen; }
  // A held screen has been up for a second: the run may stop.
  // A held victory shows its cards one after another (Enter each second)
  // and is over a second after its overview.
  bool HoldOver() const;
  // A held screen is up and its second is not over.
  bool Holding() const { return _holding && !HoldOver(); }

 private:
  enum class Result { None, Victory, Defeat };
  static constexpr int kHoldFrames = 60;
  // The kind of the screen on top now ("" when none).
  std::string OpenScreen() const;

  void HandleSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
  void Attach(GameManager* manager);
  // The run has reached its victory or defeat screen: its line, the series' totals.
  void EndRun();
  // Presses the end screen's way back to the menu.
  void LeaveEndScreen();
  void Watch(Enemy* enemy);
  void WatchBoss(Enemy* enemy, bool final);
  // Every 30 s of game time, a line with each living boss's hit points.
  void ReportBosses();
  // "Hunter's Bow:5,Saw Blade:2": the weapons held and their levels.
  std::string WeaponList() const;
  // "Power:2,Armor:1": the run's perks and their levels.
  std::string PerkList() const;
  // The global perk levels bought in the store, as the run started with them.
  std::string GlobalPerkList() const;
  // How far the hero's best-reaching weapon strikes.
  float Reach() const;
  // The boss the bot fights now, or null.
  Enemy* Focus() const;
  void Steer();
  void SetKey(engine::KeyCode key, bool down);
  void ReleaseKeys();
  // Logs how wide a strip of ground the screen shows at the hero.
  void ReportView() const;
  // One input for the open screen, if any; true when a screen was open.
  bool AnswerScreens();
  int ChooseOffer() const;

  engine::Engine& _engine;
  bool _headless;
  engine::EventToken _sceneToken;
  MenuBot _menuBot;
  bool _inMenu = false;

  engine::Ref<GameManager> _manager;
  engine::Ref<ArenaController> _arena;
  engine::Ref<UIGameRoot> _ui;
  engine::Ref<Player> _player;
  AutoplaySteering _steering;
  std::map<engine::KeyCode, bool> _held;
  std::set<int> _watched;  // enemies whose death is counted, by instance id
  std::vector<engine::Ref<Enemy>> _bosses;  // mini-bosses and the final boss met so far
  engine::Ref<Enemy> _finalBoss;
  bool _finalBossMet = false;
  double _finalBossTime = 0;  // game time it appeared
  bool _finalBossKilled = false;
  double _nextBossReport = 0;
  std::string _hold;        // the screen to leave up, if any
  bool _holding = false;    // it has shown
  int _holdFrames = 0;      // frames since it showed
  int _overviewFrame = 0;   // the victory's overview showed at this hold frame
  bool _pausePressed = false;
  bool _viewReported = false;  // the ground width logged, 10 s into the run
  int _screenFrames = 0;   // frames the current screen has been open
  int _frozenFrames = 0;   // frames frozen with no screen open
  bool _leaving = false;   // a scene load was asked for
  int _leaveFrames = 0;    // frames since the end screen's button was pressed

  // The series' numbers.
  int _runsWanted = 0;
  int _runsDone = 0;
  int _victories = 0;
  int _defeats = 0;
  int64_t _goldEarned = 0;
  bool _seriesDone = false;
  bool _seriesStarted = false;
  int32_t _startProgress = 0;
  int32_t _startGold = 0;

  // The run's numbers.
  Result _result = Result::None;
  double _startTime = 0;
  double _endTime = 0;
  int _kills = 0;
  std::map<CollectableType, int> _pickups;
  size_t _peakEnemies = 0;
  std::string _globalPerks = "none";
  int64_t _frames = 0;
  double _frameMsSum = 0;
  double _frameMsMax = 0;
};
