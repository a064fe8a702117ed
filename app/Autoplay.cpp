/*
 * Drives the game without a person, one frame at a time, by feeding key presses and screen taps
 * into the scripted input source. Each scene load decides the mode: a scene with a GameManager is
 * played as a run, and one with a menu root is handed to the menu bot until the wanted number of
 * runs is done. During a run, BeforeFrame deals with open screens first, then with frozen time,
 * and steers only when neither holds it up. AfterFrame gathers the statistics and notices the
 * victory or defeat screen. The run result it sets there is the switch that makes the next
 * BeforeFrame leave the end screen instead of playing on.
 */
#include "app/Autoplay.h"

#include "app/BotPointer.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/arena/GameManager.h"
#include "game/config/HeroConfig.h"
#include "game/progress/ProgressData.h"
#include "game/shell/SceneLoader.h"
#include "game/ui/menu/UIMenuRoot.h"
#include "game/ui/run/UIGameRoot.h"
#include "game/config/AreaDamageWeaponConfig.h"
#include "game/config/OrbitProjectileWeaponConfig.h"
#include "game/config/ThrowableAreaDamageWeaponConfig.h"
#include "game/weapons/WeaponController.h"

namespace {

using engine::KeyCode;

// A choice or a tap waits this many frames, so that a watcher can follow it
// in a window; headless runs answer at once.
constexpr int kWindowDelayFrames = 40;

// Seconds of the final boss standing after which the bot fights it however hurt.
constexpr double kAllOutAfter = 180;

}  // namespace

Autoplay::Autoplay(engine::Engine& engine, bool headless, int runs)
    : _engine(engine), _headless(headless), _menuBot(headless), _runsWanted(runs) {
  // The handler captures this, so the token is kept for the destructor to unsubscribe with.
  _sceneToken = engine.Scenes().OnSceneLoaded.Add(
      [this](engine::Scene& scene, engine::LoadSceneMode mode) { HandleSceneLoaded(scene, mode); });
}

Autoplay::~Autoplay() {
  // The scripted input source is reached through a static call and is not owned here, so keys
  // still down are let go before the bot disappears.
  ReleaseKeys();
  _engine.Scenes().OnSceneLoaded.Remove(_sceneToken);
}

void Autoplay::HandleSceneLoaded(engine::Scene& scene, engine::LoadSceneMode) {
  _leaving = false;
  _inMenu = false;
  _menuBot.Detach();
  auto* progress = _engine.GetInjector().TryResolve<ProgressData>();
  // The series' starting numbers are taken once, at the first scene load that has a current
  // player. Later loads leave them alone, so the series line compares the very start with the end.
  if (!_seriesStarted && progress && progress->CurrentPlayer) {
    _seriesStarted = true;
    _startProgress = progress->CurrentPlayer->LevelProgress;
    _startGold = progress->CurrentPlayer->SoftCurrency;
  }
  if (GameManager* manager = _engine.FindObjectOfType<GameManager>()) {
    Attach(manager);
    return;
  }
  UIMenuRoot* root = _engine.FindObjectOfType<UIMenuRoot>();
  if (!root) return;
  // With no manager the frame hooks do nothing, and FinalReport does not add a line for a run that
  // is already over.
  _manager = nullptr;
  // A wanted count of 0 skips this test, so the series goes on without end. When the series is
  // done, _inMenu stays false and the menu bot is not stepped again.
  if (_runsWanted > 0 && _runsDone >= _runsWanted) {
    engine::Log::Info("autoplay: the series of " + std::to_string(_runsDone) + " run(s) is played");
    _seriesDone = true;
    return;
  }
  _inMenu = true;
  _menuBot.Attach(root, progress);
}

// Starts the books of a new run. The hold state and the _pausePressed and _viewReported flags are
// not reset here, so they act once per series rather than once per run.
void Autoplay::Attach(GameManager* manager) {
  _manager = manager;
  _arena = manager->GetArenaController();
  _ui = manager->UIRoot();
  _player = manager->GetPlayer();
  _watched.clear();
  _result = Result::None;
  _startTime = engine::Time::GameTimeDouble();
  // Equal times make a summary asked for before the first frame show 0.0 seconds.
  _endTime = _startTime;
  _kills = 0;
  _bosses.clear();
  _finalBossMet = false;
  _finalBossKilled = false;
  _nextBossReport = _startTime + 30;
  _pickups.clear();
  _peakEnemies = 0;
  _globalPerks = GlobalPerkList();
  _frames = 0;
  _frameMsSum = 0;
  _frameMsMax = 0;
  // _manager stays set on this path, but BeforeFrame and AfterFrame also test the other pointers,
  // so the bot idles. Summary prints zeros for an absent arena or hero.
  if (!_arena || !_player || !_ui) {
    engine::Log::Error("autoplay: the level has no running arena, hero or interface to play");
    return;
  }
  _arena->OnCollectCollectable.Add([this](Collectable* c) {
    if (c) ++_pickups[c->Type()];
  });
  _arena->OnSpawnEnemy.Add([this](Enemy* e) { Watch(e); });
  _arena->OnSpawnMiniBoss.Add([this](Enemy* e) { WatchBoss(e, false); });
  _arena->OnSpawnFinalBoss.Add([this](Enemy* e) { WatchBoss(e, true); });
}

void Autoplay::WatchBoss(Enemy* enemy, bool final) {
  // Bosses go through the same id set as ordinary enemies, so one announced by both spawn events
  // still counts as a single kill.
  Watch(enemy);
  if (!enemy) return;
  // A pooled boss comes back as the same object: keep it once.
  const bool known = std::any_of(_bosses.begin(), _bosses.end(), [&](const auto& b) { return b.Get() == enemy; });
  if (!known) _bosses.emplace_back(enemy);
  const std::string name = enemy->GetGameObject()->GetName();
  engine::Log::Info(std::string("autoplay: ") + (final ? "final boss " : "mini-boss ") + name + " appeared at " +
                    std::to_string(static_cast<int>(engine::Time::GameTimeDouble() - _startTime)) + " s");
  if (!final) return;
  _finalBossMet = true;
  _finalBoss = enemy;
  _finalBossTime = engine::Time::GameTimeDouble();
  enemy->OnDeath.Add([this](Enemy*) { _finalBossKilled = true; });
}

// Called each frame of a live run, and does its work at most once per 30 s of game time.
void Autoplay::ReportBosses() {
  const double now = engine::Time::GameTimeDouble();
  if (now < _nextBossReport) return;
  // The timer moves on even when no boss stands. In a run started at 0, a boss that appears at 95
  // s is first reported at the next tick, around 120 s, not 30 s after it appeared.
  _nextBossReport = now + 30;
  std::string line;
  for (const auto& ref : _bosses) {
    Enemy* boss = ref.Get();
    // The list keeps every boss met, so dead ones and those switched off in the pool are passed
    // over here.
    if (!boss || boss->IsDead() || !boss->GetGameObject()->IsActiveInHierarchy()) continue;
    const float max = boss->Config() ? boss->Config()->Hp() : 0;
    line += " " + boss->GetGameObject()->GetName() + "=" + std::to_string(static_cast<int>(boss->CurrentHp())) + "/" +
            std::to_string(static_cast<int>(max));
  }
  if (!line.empty()) engine::Log::Info("autoplay: bosses at" + line + "; weapons " + WeaponList());
}

// Expects _player to be set, which BeforeFrame checks before steering. A null result tells the
// steering that there is no boss to fight.
Enemy* Autoplay::Focus() const {
  // The final boss first (its death wins the run), else the nearest mini-boss.
  Enemy* best = nullptr;
  float bestDistance = 1e9f;
  const engine::Vector3 h = _player->GetTransform()->GetPosition();
  for (const auto& ref : _bosses) {
    Enemy* boss = ref.Get();
    if (!boss || boss->IsDead() || !boss->GetGameObject()->IsActiveInHierarchy()) continue;
    if (boss == _finalBoss.Get()) return boss;
    const float distance = glm::distance(boss->GetTransform()->GetPosition(), h);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = boss;
    }
  }
  return best;
}

// The steering compares this figure with its own threat radius to choose between walking into the
// crowd and keeping away. A value too large makes a short-range hero hang back out of its own
// range.
float Autoplay::Reach() const {
  // input: the hero's weapons and their numbers in force
  // output: the farthest that any of them strikes, in world units
  float reach = 0;
  for (const WeaponController* w : _player->WeaponControllers()) {
    const WeaponData& data = w->Data();
    const BaseWeaponConfig* level = w->CurrentUpgrade();
    float r = 0;
    // The casts are tried in turn. A weapon without a current upgrade gives a null config, fails
    // all three and ends in the projectile estimate at the bottom.
    if (const auto* orbit = dynamic_cast<const OrbitProjectileWeaponConfig*>(level)) {
      r = orbit->Radius() + 0.5f;
    } else if (const auto* area = dynamic_cast<const AreaDamageWeaponConfig*>(level)) {
      switch (area->AreaSpawnType()) {
        case AreaSpawnType::RandomPointInRadius:
        case AreaSpawnType::RandomEnemyInRadius: r = area->Radius(); break;
        // Allows for the size of the area as well as its distance: radius 3 with a scale of 1.2
        // gives 3 + 1.8 = 4.8.
        case AreaSpawnType::OrderedInRadius: r = area->Radius() + 1.5f * data.ScaleMod(); break;
        default: r = 2.0f * data.ScaleMod(); break;
      }
    } else if (const auto* thrown = dynamic_cast<const ThrowableAreaDamageWeaponConfig*>(level)) {
      r = thrown->SpawnRadius();
    } else {
      // Distance flown in a lifetime, capped at 12: speed 8 for 0.5 s gives 4, while speed 10 for
      // 3 s would give 30 and counts as 12.
      r = std::min(data.ProjectileSpeed() * data.LifeTime(), 12.0f);
    }
    reach = std::max(reach, r);
  }
  return reach;
}

std::string Autoplay::WeaponList() const {
  std::string out;
  if (!_player) return out;
  for (const WeaponController* w : _player->WeaponControllers()) {
    if (!out.empty()) out += ",";
    // A weapon without a name is written as "?" so that its level still has something to stand
    // beside.
    out += (w->WeaponName().empty() ? std::string("?") : w->WeaponName()) + ":" + std::to_string(w->Level());
  }
  return out;
}

// Gives "none" both when the progress data is not there and when no perk is above level 0, so the
// summary field is not left blank.
std::string Autoplay::GlobalPerkList() const {
  auto* progress = _engine.GetInjector().TryResolve<ProgressData>();
  const PlayerData* player = progress && progress->CurrentPlayer ? progress->CurrentPlayer.get() : nullptr;
  const GameConfig* config = progress ? progress->GetGameConfig().get() : nullptr;
  std::string out;
  if (!player || !config) return "none";
  for (const auto& set : config->GlobalPerksSets()) {
    if (!set) continue;
    const int32_t level = player->GetGlobalPerkLevel(*set);
    if (level <= 0) continue;
    if (!out.empty()) out += ",";
    out += set->Name() + ":" + std::to_string(level);
  }
  return out.empty() ? "none" : out;
}

std::string Autoplay::PerkList() const {
  std::string out;
  if (!_player) return out;
  for (const auto& perk : _player->HeroPerks()) {
    if (!perk || !perk->PerkSet()) continue;
    if (!out.empty()) out += ",";
    out += perk->PerkSet()->Name() + ":" + std::to_string(perk->Level());
  }
  return out.empty() ? "none" : out;
}

void Autoplay::Watch(Enemy* enemy) {
  // One counter per enemy object for all its lives: pooled enemies come back.
  if (!enemy || !_watched.insert(enemy->Id()).second) return;
  enemy->OnDeath.Add([this](Enemy*) { ++_kills; });
}

// Sends only changes to the input source, so Steer can call it every frame without repeating a
// press. A key seen for the first time starts as up in the map.
void Autoplay::SetKey(KeyCode key, bool down) {
  bool& held = _held[key];
  if (held == down) return;
  held = down;
  if (down) {
    engine::Input::Script().Press(key);
  } else {
    engine::Input::Script().Release(key);
  }
}

// Harmless to repeat: after the first call all entries are marked up and nothing more is sent.
void Autoplay::ReleaseKeys() {
  for (auto& [key, held] : _held) {
    if (held) engine::Input::Script().Release(key);
    held = false;
  }
}

// Expects the upgrade panel to exist, which AnswerScreens checks first. An empty list of offers
// gives index 0.
int Autoplay::ChooseOffer() const {
  // Weapons first while the hero holds fewer than three, then whatever is
  // furthest from its last level; the first offer breaks ties.
  const UIUpgradeSelection* s = _ui->UpgradeSelectionPanel();
  const auto& offers = s->CurrentUpgrades();
  const size_t weapons = _player->WeaponControllers().size();
  int best = 0;
  float bestScore = -1e9f;
  for (size_t i = 0; i < offers.size(); ++i) {
    const UpgradeInfo& o = *offers[i];
    float score = static_cast<float>(o.MaxLevel() - o.Level());
    // With two weapons held, a weapon one level short of its last scores 1 + 10 = 11 and beats a
    // fresh five-level perk at 5. With three held it scores 1 + 2 = 3 and loses to it.
    if (o.Upgrade() && o.Upgrade()->UpgradeType() == UpgradeType::Weapon) score += weapons < 3 ? 10.0f : 2.0f;
    if (score > bestScore) {
      bestScore = score;
      best = static_cast<int>(i);
    }
  }
  return best;
}

bool Autoplay::HoldOver() const {
  if (!_holding || _holdFrames < kHoldFrames) return false;
  if (_hold != "victory") return true;
  const UIVictoryMenu* victory = _ui ? _ui->VictoryScreen() : nullptr;
  // For a victory the wait counts from the overview, not from the first card: an overview first
  // seen at hold frame 240 ends the hold at frame 300. If the screen is gone there is nothing left
  // to wait for.
  return !victory || (victory->IsOverviewShown() && _holdFrames >= _overviewFrame + kHoldFrames);
}

// Only the topmost screen counts, so one lying under another is not answered by mistake. Both
// level-up panels share one name, and the caller tells them apart.
std::string Autoplay::OpenScreen() const {
  auto top = [](const UIScreen* s) { return s && s->IsTopmost(); };
  if (top(_ui->PauseScreen())) return "pause";
  if (top(_ui->ChestScreen())) return "chest";
  if (top(_ui->UpgradeSelectionPanel()) || top(_ui->MaxLevelUpgradeSelectionPanel())) return "levelup";
  if (top(_ui->GameOverScreen())) return "defeat";
  if (top(_ui->VictoryScreen())) return "victory";
  return "";
}

// Returning true makes BeforeFrame stop there, so the bot does not steer behind an open screen.
// The end screens return false because LeaveEndScreen deals with them once AfterFrame has set the
// result.
bool Autoplay::AnswerScreens() {
  const int delay = _headless ? 1 : kWindowDelayFrames;
  UIUpgradeSelection* levelUp = _ui->UpgradeSelectionPanel();
  UIMaxLevelUpgradeSelection* maxLevel = _ui->MaxLevelUpgradeSelectionPanel();
  UIChestPlayOut* chest = _ui->ChestScreen();
  UIPauseMenu* pause = _ui->PauseScreen();
  const std::string open = OpenScreen();
  if (open.empty() || open == "defeat" || open == "victory") {
    // Starts the delay afresh for the next screen that opens.
    _screenFrames = 0;
    return false;
  }
  // Otherwise the arrow keys held by the last Steer would stay down for as long as the screen is
  // up.
  ReleaseKeys();
  // Once a hold has begun, whatever screen is on top is left alone, not just the kind that was
  // asked for.
  if (!_hold.empty() && (_holding || open == _hold)) {
    _holding = true;  // left up for review
    return true;
  }
  if (open == "pause") {
    // Back to the run: resume, then the joystick.
    if (++_screenFrames >= delay && pause->ResumeButton()) {
      // Reset only when the button exists. Until then the count stays past the delay and the
      // button is looked for again each frame.
      _screenFrames = 0;
      pause->ResumeButton()->Click();
    }
    return true;
  }
  if (++_screenFrames < delay) return true;
  // The count restarts even if no key is sent below, so a chest whose slots are still turning is
  // looked at again after another full delay, which is one frame when headless.
  _screenFrames = 0;
  static constexpr KeyCode kDigits[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3};
  if (open == "levelup" && levelUp && levelUp->IsShown()) {
    // The clamp keeps the index within the three digit keys, even if the panel had more offers.
    engine::Input::Script().Tap(kDigits[std::clamp(ChooseOffer(), 0, 2)]);
  } else if (open == "levelup" && maxLevel && maxLevel->IsShown()) {
    // Health when hurt, gold otherwise.
    const bool hurt = _player->HP() < 0.7f * _player->MaxHP();
    engine::Input::Script().Tap(hurt ? KeyCode::Alpha2 : KeyCode::Alpha1);
  } else if (chest && chest->SlotsStopped()) {
    engine::Input::Script().Tap(KeyCode::Return);
  }
  return true;
}

void Autoplay::BeforeFrame() {
  if (_inMenu) {
    _menuBot.Step();
    return;
  }
  // A press that did not take (the screen was still settling) is made again.
  if (_leaving && _result != Result::None && ++_leaveFrames > 60) {
    // A successful press ends in a scene load, which clears this flag itself. Once it is dropped
    // here, _screenFrames is still past its settling time, so the button is pressed again without
    // a new wait.
    _leaving = false;
    _leaveFrames = 0;
  }
  // While a scene load is pending no input is sent, so a tap meant for the old screen cannot land
  // in the next scene.
  if (!_manager || !_player || !_ui || !_arena || _leaving) return;
  if (_result != Result::None) {
    ReleaseKeys();
    if (!_holding) LeaveEndScreen();  // a held end screen stays up
    return;
  }
  // Must come before the time-scale test below, which takes a frozen game to mean that no screen
  // is open and taps the joystick.
  if (AnswerScreens()) return;
  if (!_viewReported && engine::Time::GameTimeDouble() - _startTime >= 10) {
    // Set before the attempt, so a view that cannot be measured is not tried again on every frame.
    _viewReported = true;
    ReportView();
  }
  if (_hold == "pause" && !_pausePressed && engine::Time::GameTimeDouble() - _startTime >= 30) {
    // One press is enough: the pause screen it opens is then found by AnswerScreens, which starts
    // the hold.
    _pausePressed = true;
    if (engine::Button* b = _ui->PauseButton()) b->Click();
    return;
  }
  if (engine::Time::TimeScale() == 0) {
    // Frozen with no screen open: the joystick's press resumes the run.
    ReleaseKeys();
    if (++_frozenFrames >= (_headless ? 1 : kWindowDelayFrames / 2)) {
      _frozenFrames = 0;
      // Taken as shares of the screen, so it scales with the resolution: 1280 by 720 gives the
      // point (640, 216).
      const engine::Vector2 spot(engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.3f);
      engine::Input::Script().TapScreen(spot, 7);
    }
    return;
  }
  _frozenFrames = 0;
  Steer();
}

void Autoplay::Steer() {
  // Held for the defeat screen: the bot stands and lets the horde win.
  if (_player->IsDead() || _hold == "defeat") {
    ReleaseKeys();
    return;
  }
  // Once the final boss has stood for a few minutes the bot stops saving
  // itself: the run ends one way or the other.
  Enemy* boss = _finalBoss.Get();
  // The time runs from the final boss's appearance, and passing the limit lets the steering ignore
  // both low health and the crowd.
  const bool allOut = boss && !boss->IsDead() && engine::Time::GameTimeDouble() - _finalBossTime > kAllOutAfter;
  // Has to precede Direction, which reads the stored reach. It is worked out anew each frame
  // because upgrades change the weapons.
  _steering.SetReach(Reach());
  const engine::Vector3 d = _steering.Direction(*_player, *_arena, engine::Time::GameTime(), Focus(), allOut);
  // Eight headings: a key per axis whose share of the direction is large enough.
  constexpr float kShare = 0.38f;
  // The direction has length 1 or 0. A heading of (0.8, 0.6) in x and z passes on both axes and
  // presses right and up, while (0.95, 0.31) presses right alone. A zero direction lets go of all
  // four keys.
  SetKey(KeyCode::RightArrow, d.x > kShare);
  SetKey(KeyCode::LeftArrow, d.x < -kShare);
  SetKey(KeyCode::UpArrow, d.z > kShare);
  SetKey(KeyCode::DownArrow, d.z < -kShare);
}

void Autoplay::AfterFrame(double frameMs) {
  if (!_manager || !_arena || !_ui) return;
  if (_holding) {
    // Counted before the checks below, so the first frame of a hold is 1 and 0 is free to mean
    // that the overview has not been seen.
    ++_holdFrames;
    // A held chest is pictured once its roulette has stopped on its winnings.
    if (_hold == "chest" && _ui->ChestScreen() && _ui->ChestScreen()->IsShown() && !_ui->ChestScreen()->SlotsStopped()) {
      // Keeps the hold's second from starting until the slots have stopped.
      _holdFrames = 0;
    }
    if (_hold == "victory" && _ui->VictoryScreen()) {
      UIVictoryMenu* victory = _ui->VictoryScreen();
      if (victory->IsOverviewShown()) {
        if (_overviewFrame == 0) _overviewFrame = _holdFrames;
      } else if (_holdFrames % kHoldFrames == 0) {
        engine::Input::Script().Tap(KeyCode::Return);  // the next card
      }
    }
  }
  // Closed as soon as a result is set, so frames spent on the end screen do not enter the averages
  // and EndRun is called once per run.
  if (_result == Result::None) {
    ++_frames;
    _frameMsSum += frameMs;
    _frameMsMax = std::max(_frameMsMax, frameMs);
    _peakEnemies = std::max(_peakEnemies, _arena->EnemyCount());
    // Follows the game clock while the run lasts and so keeps the time of its last frame.
    _endTime = engine::Time::GameTimeDouble();
    ReportBosses();
    if (_ui->VictoryScreen() && _ui->VictoryScreen()->IsShown()) {
      _result = Result::Victory;
    } else if (_ui->GameOverScreen() && _ui->GameOverScreen()->IsShown()) {
      _result = Result::Defeat;
    }
    if (_result != Result::None) {
      // LeaveEndScreen shares this counter and needs its settling time to start from zero.
      _screenFrames = 0;
      // End-screen holds begin here because AnswerScreens lets these two screens pass without
      // looking at the hold.
      if (_result == Result::Victory && _hold == "victory") _holding = true;
      if (_result == Result::Defeat && _hold == "defeat") _holding = true;
      EndRun();
    }
  }
}

// The result must be set before this call, since both the totals and the printed summary depend on
// it.
void Autoplay::EndRun() {
  ++_runsDone;
  if (_result == Result::Victory) ++_victories;
  if (_result == Result::Defeat) ++_defeats;
  // Read while the run's hero is still there; the next scene load moves on from it.
  if (_player) _goldEarned += _player->SoftCurrency();
  std::cout << Summary() << std::endl;
}

void Autoplay::LeaveEndScreen() {
  // The victory screen's CONTINUE and the defeat screen's MENU are their
  // back buttons; both lead to the menu. A pause lets the screen settle.
  if (++_screenFrames <= (_headless ? 30 : kWindowDelayFrames * 3)) return;
  // Reached from frame 31 of the end screen when headless and from frame 121 in a window.
  UIScreen* screen = _result == Result::Victory ? static_cast<UIScreen*>(_ui->VictoryScreen())
                                                : static_cast<UIScreen*>(_ui->GameOverScreen());
  // The victory screen deals its cards first: NEXT through them until the
  // overview offers its claim button.
  if (_result == Result::Victory && _ui->VictoryScreen() && !_ui->VictoryScreen()->IsOverviewShown()) {
    // One press every 20 frames gives each card time to react before the next press.
    if (_screenFrames % 20 == 0) BotPointer::Press(_ui->VictoryScreen()->NextButton());
    if (_screenFrames > 3000) {
      engine::Log::Error("autoplay: the victory screen never reached its overview");
      // Starting the count again limits the error to one line per 3000 frames or so, while the bot
      // keeps trying.
      _screenFrames = 0;
    }
    return;
  }
  if (screen && BotPointer::Press(screen->BackButton())) {
    // Stops further input until the new scene arrives or BeforeFrame gives up waiting and tries
    // again.
    _leaving = true;
  } else if (_screenFrames > 600) {
    engine::Log::Error("autoplay: the end screen has no pressable way back to the menu");
    _screenFrames = 0;
  }
}

// Works at any point of a run: without a result it says "timeout", and a missing arena or hero is
// written as 0.
std::string Autoplay::Summary() const {
  const char* result = _result == Result::Victory ? "victory" : _result == Result::Defeat ? "defeat" : "timeout";
  // Looks the kind up without inserting it, as this method is const; a kind not picked up counts
  // as 0.
  auto count = [this](CollectableType t) {
    auto it = _pickups.find(t);
    return it == _pickups.end() ? 0 : it->second;
  };
  const char* boss = _finalBossKilled ? "killed" : _finalBossMet ? "met" : "none";
  char line[2048];
  // The wave is printed one higher than WaveNumber, so 0 shows as wave 1. A line too long for the
  // buffer is cut at its end, where the perk list stands, and the mean is guarded against a run
  // with no frames.
  std::snprintf(line, sizeof line,
                "run: result=%s seconds=%.1f wave=%d level=%d kills=%d gold=%d "
                "pickups=xp:%d,gold:%d,hp:%d,magnet:%d,chest:%d peak_enemies=%zu frames=%lld "
                "frame_ms_mean=%.2f frame_ms_max=%.2f final_boss=%s global_perks=%s weapons=%s perks=%s",
                result, _endTime - _startTime, _arena ? _arena->WaveNumber() + 1 : 0, _player ? _player->Level() : 0,
                _kills, _player ? _player->SoftCurrency() : 0, count(CollectableType::Xp),
                count(CollectableType::Currency), count(CollectableType::Hp), count(CollectableType::Magnet),
                count(CollectableType::Chest), _peakEnemies, static_cast<long long>(_frames),
                _frames > 0 ? _frameMsSum / static_cast<double>(_frames) : 0.0, _frameMsMax, boss,
                _globalPerks.c_str(), WeaponList().c_str(), PerkList().c_str());
  return line;
}

// A finished run has already been printed by EndRun, so its line is not repeated here.
std::string Autoplay::FinalReport() const {
  std::string out;
  // A run cut short (frames or seconds ran out) still gets its line.
  if (_manager && _result == Result::None) out += Summary() + "\n";
  return out + SeriesLine();
}

std::string Autoplay::SeriesLine() const {
  auto* progress = _engine.GetInjector().TryResolve<ProgressData>();
  const PlayerData* player = progress && progress->CurrentPlayer ? progress->CurrentPlayer.get() : nullptr;
  std::string hero = "none";
  // A non-null player implies that progress is non-null too, which is why progress is used without
  // a test of its own.
  if (player && progress->GetGameConfig()) {
    for (const auto& tpl : progress->GetGameConfig()->Heroes()) {
      const HeroConfig* c = GameConfig::HeroConfigOf(tpl.Get());
      if (c && c->Id() == player->SelectedHero) hero = c->Name();
    }
  }
  char line[768];
  // The arrows show start and present values, with the start side taken at the first scene load
  // that had a player. Without a player the present side is 0.
  std::snprintf(line, sizeof line,
                "series: runs=%d victories=%d defeats=%d arenas_reached=%d gold_earned=%lld gold_spent=%lld "
                "perk_levels_bought=%d heroes_bought=%d heroes_owned=%zu selected_hero=%s progress=%d->%d "
                "gold=%d->%d runs_started=%d",
                _runsDone, _victories, _defeats, player ? player->LevelProgress : 0,
                static_cast<long long>(_goldEarned), static_cast<long long>(_menuBot.GoldSpent()),
                _menuBot.PerkLevelsBought(), _menuBot.HeroesBought(), player ? player->BoughtedHeroes.size() : 0,
                hero.c_str(), _startProgress, player ? player->LevelProgress : 0, _startGold,
                player ? player->SoftCurrency : 0, player ? player->LevelCount : 0);
  return line;
}

void Autoplay::ReportView() const {
  // How much ground the screen shows across the hero's row, from the main
  // camera's own rays at the screen's left and right edges.
  engine::Camera* camera = engine::Camera::Main();
  if (!camera || !_player) return;
  const engine::Vector3 hero = _player->GetTransform()->GetPosition();
  // Both rays below are cast along this screen row, so they hit the ground level with the hero as
  // the camera sees it.
  const float row = camera->WorldToScreenPoint(hero).y;
  engine::Vector3 left, right;
  if (!camera->ScreenPointToRay({0.0f, row}).IntersectGround(left, hero.y) ||
      !camera->ScreenPointToRay({static_cast<float>(engine::Screen::Width()), row}).IntersectGround(right, hero.y)) {
    // A ray that misses the plane at the hero's height leaves no width to measure, so nothing is
    // logged.
    return;
  }
  char line[160];
  std::snprintf(line, sizeof line, "view: %dx%d shows %.1f units of ground across the hero's row",
                engine::Screen::Width(), engine::Screen::Height(), glm::length(right - left));
  engine::Log::Info(line);
}
