/*
 * Directs one run from creation to the victory or defeat screen. Awake checks its needs, builds
 * the hero and connects the events of the interface, hero and arena; Start then fills the display
 * and sets the arena going, provided Awake got to its end. From there the work is driven by
 * events: enemy hits become hero damage, level-ups freeze time and queue their choices, and
 * pick-ups lead to sounds and display updates. The hero's death and the final boss's death each
 * end the run by pausing the arena, reporting the result and starting a routine that shows the
 * closing screen.
 */
#include "game/arena/GameManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <glm/gtx/norm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/FollowCamera.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/arena/XPCollectable.h"
#include "game/progress/ISaveManager.h"
#include "game/progress/ProgressData.h"
#include "game/services/AnalyticsClient.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AudioManager.h"
#include "game/services/HitSoundManager.h"
#include "game/services/VibrationManager.h"
#include "game/shell/SceneLoader.h"

namespace {
// The square of 1e-5 units; comparing squares spares GoldPull a square root per frame.
constexpr float kSamePlaceSqr = 1e-10f;  // squared distance at which a pulled piece has arrived
}

void GameManager::Fields(engine::Archive& a) {
  a.Field("_playerStartPosition", _playerStartPosition);
  a.Field("_gameConfig", _gameConfig);
  a.Field("_arena", _arena);
  a.Field("_enemyHitSoundManager", _enemyHitSoundManager);
  a.Field("_magnetCurve", _magnetCurve);
  a.Field("_magnetDelay", _magnetDelay).Range(0.0f, 1.0f);
  // GoldPull uses the curve's value as the share of the way covered. A curve that stayed at 0.8
  // would leave a piece a fifth of the way short, its pull would not end, and VictorySequence,
  // which waits for the last pull, would not get to its screen. An empty curve is not reported
  // here.
  if (a.IsLoading() && !_magnetCurve.Empty() && _magnetCurve.Keys().back().y < 1.0f) {
    a.Error("_magnetCurve", "ends below 1, so the gold pulled at the end of a run never reaches the hero");
  }
}

// TryResolve's results are stored as they come, null included. Awake refuses to start without the
// progress record; the uses of the save manager, scene loader, audio and vibration in this class
// test the pointer first.
void GameManager::Inject(engine::Injector& injector) {
  InjectDependencies(injector.TryResolve<ISaveManager>(), injector.TryResolve<ProgressData>(),
                     injector.TryResolve<SceneLoader>(), injector.TryResolve<AudioManager>(),
                     injector.TryResolve<VibrationManager>());
}

void GameManager::InjectDependencies(ISaveManager* saveManager, ProgressData* progressData, SceneLoader* sceneLoader,
                                     AudioManager* audioManager, VibrationManager* vibrationManager) {
  _saveManager = saveManager;
  _progressData = progressData;
  _sceneLoader = sceneLoader;
  _audioManager = audioManager;
  _vibrationManager = vibrationManager;
}

// Falls back to a default-built configuration that lives as long as the program, so callers can
// read a colour without testing for a missing file.
const BasicGameRulesConfig& GameManager::Rules() const {
  static const BasicGameRulesConfig kDefaults;
  const BasicGameRulesConfig* rules = _gameConfig ? _gameConfig->BasicGameRules().Get() : nullptr;
  return rules ? *rules : kDefaults;
}

// Returns an empty reference when the configuration, its arena list or the player's profile is
// missing, so callers must test the result. The profile picks the index itself and is given the
// number of arenas to pick from.
engine::AssetRef<ArenaConfig> GameManager::CurrentArena() const {
  if (!_gameConfig || _gameConfig->Arenas().empty() || !_progressData || !_progressData->CurrentPlayer) return {};
  const auto arenas = _gameConfig->Arenas();
  return arenas[_progressData->CurrentPlayer->GetArenaIndex(arenas.size())];
}

// --- creation -------------------------------------------------------------------

void GameManager::Awake() {
  const std::string who = GetGameObject()->GetName() + ": ";
  // Each early return in this method leaves _ready false, which makes Start do nothing. The
  // injected pointers must therefore be in place before Awake runs.
  if (!_gameConfig || !_arena || !_progressData || !_progressData->CurrentPlayer) {
    engine::Log::Error(who + "a run needs _gameConfig, _arena and the progress record (from the installer); "
                       "this level does not start");
    return;
  }
  engine::Engine* engine = engine::Engine::Current();
  PlayerData& profile = *_progressData->CurrentPlayer;

  // Find the scene's pool and run interface, and hear the interface's restart,
  // back-to-menu and upgrade choices.
  _pool = engine->FindObjectOfType<PoolManager>(true);
  _uiRoot = engine->FindObjectOfType<UIGameRoot>(true);
  if (!_pool || !_uiRoot) {
    engine::Log::Error(who + "the level scene needs a PoolManager and a UIGameRoot; this level does not start");
    return;
  }
  _uiRoot->OnRestart.Add(this, &GameManager::HandleRestart);
  _uiRoot->OnBackToMenu.Add(this, &GameManager::HandleBackToMenu);
  _uiRoot->OnUpgrade.Add(this, &GameManager::HandleUpgrade);

  // Make the parent object of the debug spawners' enemies.
  _enemiesParent = engine::GameObject::Create("Enemies")->GetTransform();
  _spawner = EnemySpawner(_gameConfig->EnemyPrefab() ? _gameConfig->EnemyPrefab()->Root() : nullptr,
                          _enemiesParent.Get());

  // Build the selected hero (the default one when the profile's is unknown)
  // at the start position, on the ground.
  const engine::Template* heroTemplate = nullptr;
  const auto& heroes = _gameConfig->Heroes();
  for (size_t i = 0; i < heroes.size(); ++i) {
    // Empty slots in the hero list are skipped, and the first matching id wins.
    if (heroes[i] && _gameConfig->HeroIdAt(i) == profile.SelectedHero) {
      heroTemplate = heroes[i].Get();
      break;
    }
  }
  if (!heroTemplate) heroTemplate = _gameConfig->DefaultHero().Get();
  // A missing template gives a null hero and so a null _player, which lets the one test below
  // cover both a missing template and a template without a Player.
  engine::GameObject* hero = heroTemplate && heroTemplate->Root() ? engine->Instantiate(heroTemplate->Root()) : nullptr;
  _player = hero ? hero->GetComponent<Player>() : nullptr;
  if (!_player) {
    engine::Log::Error(who + "the hero template carries no Player; this level does not start");
    return;
  }
  engine::Vector3 start = _playerStartPosition ? _playerStartPosition->GetPosition() : engine::Vector3(0);
  start.y = 0;
  hero->GetTransform()->SetPosition(start);
  engine::Transform* heroTransform = hero->GetTransform();

  // Point every follow camera, inactive ones included, at the hero.
  for (engine::FollowCamera* camera : engine->FindObjectsOfType<engine::FollowCamera>(true)) {
    camera->SetFollow(heroTransform);
  }

  // Hand the hero its services, the global perks bought in the store and its controls.
  _player->Setup(_pool.Get(), _audioManager, _vibrationManager,
                 _gameConfig->GetCurrentPassivePerkConfigs(profile.GlobalPerksLevels));
  _player->SetupInput(_uiRoot->Joystick());

  // Hear the hero's health, experience, level-ups and death.
  _player->OnHpChange.Add(this, &GameManager::HandleHpChange);
  _player->OnHealed.Add(this, &GameManager::HandleHeroHealed);
  _player->OnXpChange.Add(this, &GameManager::HandleXpChange);
  _player->OnLevelUp.Add(this, &GameManager::HandleLevelUp);
  _player->OnDeath.Add(this, &GameManager::HandlePlayerDeath);

  // Hear the arena's spawns and collected pick-ups; the heads-up panel and the
  // boss panel hear of the waves and the final boss through here (the
  // interface stands below the arena).
  ArenaController* arena = _arena.Get();
  // These have to be connected before Start calls StartArena, since it is the spawn handlers that
  // give each enemy its target, its listeners and its Revive.
  arena->OnSpawnEnemy.Add(this, &GameManager::HandleArenaSpawnEnemy);
  arena->OnSpawnMiniBoss.Add(this, &GameManager::HandleArenaSpawnMiniBoss);
  arena->OnSpawnFinalBoss.Add(this, &GameManager::HandleArenaSpawnFinalBoss);
  arena->OnCollectCollectable.Add(this, &GameManager::HandleCollectCollectable);
  if (UIPlayerPanel* panel = _uiRoot->PlayerPanel()) {
    arena->OnWaveApplied.Add(panel, &UIPlayerPanel::HandleWaveApplied);
    // The lambda holds a Ref and tests it at the call, so a panel destroyed before the boss
    // appears is skipped.
    arena->OnSpawnFinalBoss.Add([panel = engine::Ref<UIPlayerPanel>(panel)](Enemy*) {
      if (panel) panel->HandleFinalBossSpawned();
    });
  }
  _bossPanel = engine->FindObjectOfType<BossPanel>(true);

  // Prepare the arena for the profile's arena and its loop.
  arena->Init(heroTransform, _gameConfig->PrefabsConfig(), _pool.Get(), GetArenaPlayingLoop());
  arena->SetupArena(_gameConfig, CurrentArena());

  // Initialise the run interface and start the fight music.
  _uiRoot->Init(_gameConfig.Shared(), _pool.Get(), _player.Get());
  if (_audioManager) {
    const ArenaConfig* config = CurrentArena().Get();
    _audioManager->PlayFightMusic(config ? AudioConfig::LoadClips(config->FightMusicClips())
                                         : std::vector<AudioConfig::Clip>{});
  }

  // Count the run's start in the profile (in memory only: saved with the next
  // save), report "level_start" and ready the hit sounds.
  _arenaStartTime = engine::Time::GameTime();
  profile.CountRunStart();
  AnalyticsManager::ReportEvent("level_start", GetLevelCommonParameters());
  if (_enemyHitSoundManager) _enemyHitSoundManager->Init(_audioManager);
  // Set as the very last step: Start uses _player, _uiRoot and _arena without testing them and
  // relies on this flag alone.
  _ready = true;
}

void GameManager::Start() {
  // Awake gave up, so the hero or the interface may not exist.
  if (!_ready) return;
  Player& p = *_player;
  _uiRoot->SetHP(1, p.HP(), p.MaxHP());
  _uiRoot->SetXP(0, p.XP(), p.MaxXP());
  _uiRoot->SetLevel(p.Level());
  _uiRoot->SetSoftMoney(p.SoftCurrency());
  _arena->StartArena();
  CreatePickUpPools();
}

void GameManager::CreatePickUpPools() {
  const PrefabsConfig* prefabs = _gameConfig->PrefabsConfig().Get();
  if (!prefabs) {
    engine::Log::Error("the game configuration names no prefabs configuration; no pick-up pools are made");
    return;
  }
  auto make = [this](const PrefabsConfig::TemplateRef& tpl, int number, const char* what) {
    // A missing template costs only its own pool: the error names the piece and the remaining
    // pools are still made.
    if (!tpl || !tpl->Root()) {
      engine::Log::Error(std::string("the prefabs configuration has no ") + what + " template");
      return;
    }
    _pool->CreatePool(tpl->Root(), number, nullptr);
  };
  const auto& crystals = prefabs->XpCollectables();
  auto crystal = [&crystals](XPCrystalType type) {
    auto it = crystals.find(type);
    // A crystal type absent from the map becomes an empty reference, which make then reports like
    // any other missing template.
    return it == crystals.end() ? PrefabsConfig::TemplateRef() : it->second;
  };
  make(crystal(XPCrystalType::Small), kSmallCrystals, "small crystal");
  make(crystal(XPCrystalType::Medium), kMediumCrystals, "medium crystal");
  make(crystal(XPCrystalType::Large), kLargeCrystals, "large crystal");
  make(prefabs->CurrencyCollectable(), kGoldPieces, "gold");
  make(prefabs->MagnetCollectable(), kMagnets, "magnet");
  make(prefabs->HpCollectable(), kHealthPacks, "health pack");
}

void GameManager::OnDestroy() {
  // Whatever of the scene still stands lets go of this director.
  if (_uiRoot) {
    _uiRoot->OnRestart.RemoveAll(this);
    _uiRoot->OnBackToMenu.RemoveAll(this);
    _uiRoot->OnUpgrade.RemoveAll(this);
  }
  if (_player) {
    _player->OnHpChange.RemoveAll(this);
    _player->OnHealed.RemoveAll(this);
    _player->OnXpChange.RemoveAll(this);
    _player->OnLevelUp.RemoveAll(this);
    _player->OnDeath.RemoveAll(this);
  }
  if (_arena) {
    _arena->OnSpawnEnemy.RemoveAll(this);
    _arena->OnSpawnMiniBoss.RemoveAll(this);
    _arena->OnSpawnFinalBoss.RemoveAll(this);
    _arena->OnCollectCollectable.RemoveAll(this);
  }
}

// Flushes for either value of the flag, so waiting analytics events do not depend on the
// application coming back.
void GameManager::OnApplicationPause(bool) { AnalyticsClient::Shared().Flush(); }
void GameManager::OnApplicationQuit() { AnalyticsClient::Shared().Flush(); }

// --- queries --------------------------------------------------------------------

int GameManager::GetArenaPlayingLoop() const {
  const engine::AssetRef<ArenaConfig> arena = CurrentArena();
  if (!arena || !_progressData || !_progressData->CurrentPlayer) return 0;
  // The stored loop is limited to the arena's list of cycle data. With three entries a stored 5
  // becomes 2, the last index; with an empty list the last index is -1 and the outer max turns
  // that into 0.
  const int stored = _progressData->CurrentPlayer->GetArenaPlayingLoop(_gameConfig->Arenas());
  const int last = static_cast<int>(arena->CycleMultiplyDatas().size()) - 1;
  return std::max(0, std::min(stored, last));
}

AnalyticsParameters GameManager::GetLevelCommonParameters() const {
  AnalyticsParameters p;
  const PlayerData* profile = _progressData ? _progressData->CurrentPlayer.get() : nullptr;
  const engine::AssetRef<ArenaConfig> arena = CurrentArena();
  p.Set("level_number", profile ? profile->LevelProgress + 1 : 1);
  p.Set("level_name", arena ? arena->Name() : std::string());
  p.Set("level_count", profile ? profile->LevelCount : 0);
  // This is the profile's own loop count, not the limited index that this class's
  // GetArenaPlayingLoop returns.
  p.Set("level_loop", profile && _gameConfig ? profile->GetArenaPlayingLoop(_gameConfig->Arenas())
                                             : PlayerData::kFirstLoop);
  p.Set("level_random", false);
  return p;
}

void GameManager::ReportLevelFinish(bool win) {
  AnalyticsParameters p = GetLevelCommonParameters();
  const int waveNumber = _arena ? _arena->WaveNumber() : 0;
  const int waves = _arena ? _arena->WaveCount() : 0;
  p.Set("result", std::string(win ? "win" : "lose"));
  // Whole seconds of game time since Awake finished; the fraction is dropped.
  p.Set("time", static_cast<int32_t>(engine::Time::GameTime() - _arenaStartTime));
  if (win) {
    p.Set("progress", 100);
  } else {
    // An arena of a single wave has no span of waves to divide by: it sends 0.
    p.Set("progress", waves > 1 ? static_cast<float>(waveNumber) / static_cast<float>(waves - 1) : 0.0f);
  }
  p.Set("wave_number", waveNumber + 1);
  AnalyticsManager::ReportEvent("level_finish", p);
}

bool GameManager::IsLevelUpRunning() const {
  // The scheduler is asked about the stored handle, so the handle need not be reset when the
  // sequence ends. IsVictoryRunning works the same way.
  return engine::Engine::Current()->Routines().IsRunning(_levelUpRoutine);
}

bool GameManager::IsVictoryRunning() const {
  return engine::Engine::Current()->Routines().IsRunning(_victoryRoutine);
}

// --- the interface's events -----------------------------------------------------

void GameManager::HandleRestart() {
  // The pool is emptied before the load is requested, as it is on the way back to the menu.
  if (_pool) _pool->Clear();
  engine::Engine* engine = engine::Engine::Current();
  engine::Scene* active = engine->Scenes().GetActiveScene();
  // The director's own scene is the one reloaded; the active scene serves only when the object
  // belongs to none, and the index is -1 when there is neither.
  const int index = GetGameObject()->GetScene() ? GetGameObject()->GetScene()->GetBuildIndex()
                                                 : (active ? active->GetBuildIndex() : -1);
  engine->Scenes().LoadScene(index, engine::LoadSceneMode::Single);
}

void GameManager::HandleBackToMenu() {
  if (_pool) _pool->Clear();
  // The menu scene is the scene loader's to name.
  if (_sceneLoader) {
    _sceneLoader->LoadMenu();
  } else {
    engine::Log::Error("GameManager: no scene loader is installed; the menu cannot load");
  }
}

void GameManager::HandleUpgrade(std::shared_ptr<IUpgradeConfig> upgrade) {
  if (!upgrade || !_player) return;
  Player& p = *_player;
  // The kind decides which cast is tried. An upgrade whose class does not match its kind fails the
  // cast and is dropped without a message, whereas an unknown kind is logged.
  switch (upgrade->UpgradeType()) {
    case UpgradeType::HeroAttribute:
      if (auto perk = std::dynamic_pointer_cast<PerkSetConfig>(upgrade)) p.AddPerk(perk);
      break;
    case UpgradeType::Weapon:
      if (auto weapon = std::dynamic_pointer_cast<WeaponSetConfig>(upgrade)) p.AddWeapon(weapon);
      break;
    case UpgradeType::Gold:
      // The fraction is cut off, so a value of 12.9 adds 12. This gold does not pass through
      // HandleCollectCollectable, so the shown amount has to be refreshed here.
      p.AddCurrency(static_cast<int>(upgrade->Value()));
      if (_audioManager) _audioManager->PlayLargeCoin();
      _uiRoot->SetSoftMoney(p.SoftCurrency());
      break;
    case UpgradeType::Health:
      p.Heal(static_cast<int>(upgrade->Value()));
      if (_audioManager) _audioManager->PlayFirstAid();
      break;
    default:
      engine::Log::Error("an upgrade of an unknown kind was chosen; nothing is applied");
      break;
  }
  _uiRoot->SetHP(p.HP() / p.MaxHP(), p.HP(), p.MaxHP());
}

// --- the hero's events ----------------------------------------------------------

void GameManager::ShowHeroValues() {
  Player& p = *_player;
  _uiRoot->SetHP(p.HP() / p.MaxHP(), p.HP(), p.MaxHP());
  _uiRoot->SetXP(p.XP() / p.MaxXP(), p.XP(), p.MaxXP());
}

// The event's argument is ignored: both handlers redraw both bars from the hero's present values,
// so the display does not depend on the order in which the events arrive.
void GameManager::HandleHpChange(float) { ShowHeroValues(); }
void GameManager::HandleXpChange(float) { ShowHeroValues(); }

void GameManager::HandleHeroHealed(float value) {
  _uiRoot->ShowDamage(_player->GetTransform()->GetPosition(), value, Rules().HeroHealedPopUpColor());
}

void GameManager::HandleLevelUp(int oldLevel, int newLevel, float xp) {
  // Experience that comes after the hero's death, or after the final boss
  // has fallen (the gold pull of the victory), raises nothing: no choice may
  // freeze the run under the victory or defeat screen.
  if (_player->IsDead() || IsVictoryRunning() || (_uiRoot->VictoryScreen() && _uiRoot->VictoryScreen()->IsShown())) {
    return;
  }
  // A level-up that comes while another sequence still waits for its
  // choices queues behind it, so two never show the same screen at once.
  engine::Coroutine previous = IsLevelUpRunning() ? _levelUpRoutine : engine::Coroutine{};
  // The new handle replaces the old one only after the old one was copied into previous. This
  // builds a chain: with A running, B waits for A, and a later C waits for B.
  _levelUpRoutine = StartCoroutine(LevelUpSequence(oldLevel, newLevel, xp, previous));
}

engine::Routine GameManager::LevelUpSequence(int oldLevel, int newLevel, float xp, engine::Coroutine previous) {
  // Time is frozen before the first wait, so a queued sequence has already asked for the freeze
  // while the earlier one is still on screen.
  engine::Time::SetTimeScale(0);
  if (previous) co_await previous;
  // A hero who died meanwhile gets no more choices: the defeat screen comes.
  if (_player->IsDead()) co_return;
  const XPListConfig* table = _player->Config() ? _player->Config()->MaxXps().Get() : nullptr;
  auto need = [table](int level) { return table ? table->XPByLevel(level) : std::numeric_limits<float>::max(); };
  // One round per level gained: going from 2 to 4 runs rounds for 3 and 4. Each round first pays
  // the cost of the level left behind. With 130 points and costs of 50 for level 2 and 60 for
  // level 3, 80 remain at level 3 and 20 at level 4.
  for (int level = oldLevel; level + 1 <= newLevel; ++level) {
    const int next = level + 1;
    xp -= need(level);
    _uiRoot->SetLevel(next);
    _uiRoot->SetXP(xp / need(next), xp, need(next));
    const int progress = _progressData->CurrentPlayer->LevelProgress;
    // Asked again in every round, because the choice made in the round before may have added a
    // weapon or a perk to the hero.
    const auto infos = _gameConfig->GetPossibleUpgradeInfos(_player->WeaponUpgrades(), _player->HeroPerks(), progress);
    // The choice comes back through OnUpgrade before the screen's wait ends.
    if (infos.empty()) {
      co_await _uiRoot->ShowMaxLevelUpgradePanel();
    } else {
      co_await _uiRoot->ShowUpgradePanel(infos);
    }
    // The hero may have died while the screen was open; the remaining levels then offer nothing.
    if (_player->IsDead()) co_return;
  }
  // The run stays frozen until the player presses the joystick.
}

void GameManager::HandlePlayerDeath() {
  // A level-up or a chest may have frozen the run in the very step of the
  // lethal hit: their screens close unanswered and time runs again, since
  // the joystick that would resume the run goes away.
  _uiRoot->CloseRunScreens();
  engine::Time::SetTimeScale(1);
  if (engine::FloatingJoystick* joystick = _uiRoot->Joystick()) joystick->GetGameObject()->SetActive(false);
  _arena->Pause();
  if (_vibrationManager) _vibrationManager->VibrateMedium();
  // The defeat is recorded before Save so that the saved profile contains this run's gold. The
  // hero's own amount is only read here, which lets DefeatScreenAfter show it beside the new
  // total.
  _progressData->CurrentPlayer->RecordDefeat(_player->SoftCurrency());
  if (_saveManager) _saveManager->Save();
  ReportLevelFinish(false);
  StartCoroutine(DefeatScreenAfter(1.0f));
}

engine::Routine GameManager::DefeatScreenAfter(float seconds) {
  // Real time: nothing that freezes the run can hold the defeat screen back.
  co_await engine::WaitForSecondsRealtime{seconds};
  // The total already holds this run's gold, credited at the hero's death.
  _uiRoot->ShowGameOverScreen(_player->SoftCurrency(), _progressData->CurrentPlayer->SoftCurrency);
}

// --- enemies --------------------------------------------------------------------

void GameManager::HandleHeroDamaged(const EnemyConfig* config, float arenaDamageMultiplier) {
  if (!_player || _player->IsDead() || !config) return;
  // Armor is subtracted after the arena's multiplier: 10 damage times 1.5 less 3 armor takes 12.
  // Armor above the product gives 0 and never heals.
  const float damage = std::max(config->Damage() * arenaDamageMultiplier - _player->Armor(), 0.0f);
  // Written as a negated comparison so that a result that is not a number is turned away as well.
  // A fully absorbed hit shows no pop-up.
  if (!(damage > 0)) return;
  _player->TakeDamage(damage);
  _uiRoot->ShowDamage(_player->GetTransform()->GetPosition(), damage, Rules().HeroDamagedPopUpColor());
}

void GameManager::HandleEnemyDamaged(Enemy* enemy, float value) {
  if (_enemyHitSoundManager) _enemyHitSoundManager->EnemyHit();
  // The number shown is the requested damage, not the loss: an enemy with 3 points left that is
  // hit for 10 shows 10. Enemy::TakeDamage lowers the hit points before raising this event, so the
  // boss panel receives the value after the hit.
  _uiRoot->ShowDamage(enemy->GetTransform()->GetPosition(), value, Rules().EnemyDamagedPopUpColor());
  if (BossPanel* panel = _bossPanel.Get(); panel && enemy == _finalBoss.Get()) panel->HandleBossDamaged(enemy->CurrentHp());
}

// The part of the set-up shared by all three kinds of enemy. Copies are reused, so whatever is
// added here must be taken off again in RemoveEnemyHandlers, or the copy would enter its next life
// with the handlers of the last one.
void GameManager::Subscribe(Enemy* enemy) {
  enemy->SetTarget(_player->GetTransform());
  enemy->SetPrefabConfig(_gameConfig->PrefabsConfig());
  enemy->OnHitPlayer.Add(this, &GameManager::HandleHeroDamaged);
  enemy->OnDamaged.Add(this, &GameManager::HandleEnemyDamaged);
}

void GameManager::HandleArenaSpawnEnemy(Enemy* enemy) {
  Subscribe(enemy);
  enemy->OnDeath.Add(this, &GameManager::HandleEnemyDeath);
  enemy->OnOutOfRange.Add(this, &GameManager::HandleEnemyOutOfRange);
  // Revive clears the time of the next path refresh, so the enemy plans its way to the target set
  // by Subscribe in its first update.
  enemy->Revive();
}

void GameManager::HandleArenaSpawnMiniBoss(Enemy* boss) {
  Subscribe(boss);
  // A mini-boss gets no out-of-range handler, unlike a regular enemy.
  boss->OnDeath.Add(this, &GameManager::HandleEnemyDeath);
  boss->Revive();
}

void GameManager::HandleArenaSpawnFinalBoss(Enemy* boss) {
  Subscribe(boss);
  boss->OnDeath.Add(this, &GameManager::HandleFinalBossDeath);
  // Revive has to come before the panel is told: it refills the hit points that CurrentHp reports,
  // and a reused boss would otherwise still show the 0 left by its last death.
  boss->Revive();
  _finalBoss = boss;
  if (BossPanel* panel = _bossPanel.Get()) {
    panel->HandleFinalBossSpawned(boss->Config() ? boss->Config()->Name() : std::string(),
                                  boss->Config() ? boss->Config()->Hp() : 0.0f, boss->CurrentHp());
  }
}

// Serves every kind of enemy, so for bosses it also names an out-of-range handler that was not
// added. The final boss's own death handler is not in the list; HandleFinalBossDeath removes that
// one itself.
void GameManager::RemoveEnemyHandlers(Enemy* enemy) {
  enemy->OnHitPlayer.Remove(this, &GameManager::HandleHeroDamaged);
  enemy->OnDeath.Remove(this, &GameManager::HandleEnemyDeath);
  enemy->OnOutOfRange.Remove(this, &GameManager::HandleEnemyOutOfRange);
  enemy->OnDamaged.Remove(this, &GameManager::HandleEnemyDamaged);
}

void GameManager::HandleEnemyDeath(Enemy* enemy) { RemoveEnemyHandlers(enemy); }
void GameManager::HandleEnemyOutOfRange(Enemy* enemy) { RemoveEnemyHandlers(enemy); }

void GameManager::HandleFinalBossDeath(Enemy* boss) {
  RemoveEnemyHandlers(boss);
  boss->OnDeath.Remove(this, &GameManager::HandleFinalBossDeath);
  // Enemy::Kill marks the boss dead before it raises OnDeath, so another Kill on the same boss
  // returns at once and cannot bring control back here. The arena is cleared and paused even when
  // the hero is already dead.
  _arena->KillAllEnemies();
  _arena->Pause();
  // A boss that dies after the hero wins nothing.
  if (_player->IsDead()) return;
  // From here on the run counts as won. With the handler still attached, a later death of the hero
  // would record a defeat and bring up the defeat screen during the victory.
  _player->OnDeath.Remove(this, &GameManager::HandlePlayerDeath);
  if (_audioManager) _audioManager->PlayVitoryMusic();
  _progressData->CurrentPlayer->RaiseArenaPlayingLoop(_gameConfig->Arenas());
  ReportLevelFinish(true);
  _victoryRoutine = StartCoroutine(VictorySequence());
}

// --- pick-ups -------------------------------------------------------------------

void GameManager::HandleCollectCollectable(Collectable* collectable) {
  if (!collectable) return;
  // Only sounds, the gold display and the chest menu are handled here; what a piece gives the hero
  // is the business of its own Collect.
  switch (collectable->Type()) {
    case CollectableType::Xp:
      if (auto* crystal = dynamic_cast<XPCollectable*>(collectable); crystal && _audioManager) {
        switch (crystal->XPType()) {
          case XPCrystalType::Small: _audioManager->PlaySmallXp(); break;
          case XPCrystalType::Medium: _audioManager->PlayMediumXp(); break;
          case XPCrystalType::Large: _audioManager->PlayLargeXp(); break;
          default: break;
        }
      }
      break;
    case CollectableType::Hp:
      if (_audioManager) _audioManager->PlayFirstAid();
      break;
    case CollectableType::Magnet:
      if (_audioManager) _audioManager->PlayMagnet();
      break;
    case CollectableType::Currency:
      if (_audioManager) _audioManager->PlaySmallCoin();
      // CurrencyCollectable::Collect credits the gold before it raises its event, so the amount
      // read here includes the coin.
      _uiRoot->SetSoftMoney(_player->SoftCurrency());
      break;
    case CollectableType::Chest:
      // A dead hero gets no chest menu, which would otherwise compete with the defeat screen.
      if (!_player->IsDead()) _uiRoot->ShowChestMenu(_player->GetCollectedPerks());
      break;
    default:
      break;
  }
}

// --- victory --------------------------------------------------------------------

engine::Routine GameManager::VictorySequence() {
  // The gold on the ground, nearest to the hero first (equal distances keep
  // the arena's order), pulled one after another.
  std::vector<Collectable*> gold;
  if (ArenaController* arena = _arena.Get()) {
    for (Collectable* c : arena->Collectables()) {
      if (c && c->Type() == CollectableType::Currency) gold.push_back(c);
    }
  }
  // The position is read once, so every comparison of the sort uses the same point even if the
  // hero moves later.
  const engine::Vector3 hero = _player->GetTransform()->GetPosition();
  std::stable_sort(gold.begin(), gold.end(), [&hero](Collectable* a, Collectable* b) {
    return glm::distance2(a->Position(), hero) < glm::distance2(b->Position(), hero);
  });
  engine::Coroutine last;
  for (Collectable* piece : gold) {
    // The pulls overlap: each starts _magnetDelay seconds after the one before, whether or not
    // that one has arrived. With a delay of 0.1 the fifth piece starts about 0.4 seconds after the
    // first. Only the last handle is kept, since all pulls follow the same curve and the earlier
    // ones have a head start.
    last = StartCoroutine(GoldPull(engine::Ref<Collectable>(piece)));
    co_await engine::WaitForSeconds{_magnetDelay};
  }
  if (last) {
    co_await last;
  } else {
    co_await engine::NextFrame{};
  }
  // GoldPull only moves the pieces, and gold counts once Collect has run. The pause gives the last
  // pieces time to be collected before the total is recorded below.
  co_await engine::WaitForSeconds{1.0f};

  PlayerData& profile = *_progressData->CurrentPlayer;
  profile.RecordVictory(_player->SoftCurrency());
  if (_saveManager) _saveManager->Save();

  // What the next arena number (LevelProgress + 1) brings, and that arena.
  UIVictoryMenu::WeaponList weapons;
  for (const auto& w : _gameConfig->Weapons()) {
    // LevelProgress is read after RecordVictory, so a change made there is already included. At a
    // progress of 4, the weapons and perks with unlock level 5 are listed.
    if (w && w->UnlockLevel() == profile.LevelProgress + 1) weapons.push_back(w.Shared());
  }
  UIVictoryMenu::PerkList perks;
  for (const auto& p : _gameConfig->InGamePerks()) {
    if (p && p->UnlockLevel() == profile.LevelProgress + 1) perks.push_back(p.Shared());
  }
  _uiRoot->ShowVictoryScreen(weapons, perks, CurrentArena().Shared(), _player->SoftCurrency());
}

// The piece is taken by value so that the routine keeps its own Ref across frames; a reference to
// the caller's temporary would be invalid after the first wait.
engine::Routine GameManager::GoldPull(engine::Ref<Collectable> piece) {
  const engine::Vector3 start = piece->Position();
  const float startTime = engine::Time::GameTime();
  while (true) {
    // A piece destroyed meanwhile ends its pull; one collected and pooled
    // still exists and goes on until it reaches the hero.
    if (!piece || !_player) co_return;
    // The start stays fixed while the hero's position is read anew each frame, so the line bends
    // after a moving hero. From 0 towards a hero at 10 a share of 0.25 gives 2.5; if the hero is
    // at 12 by the time the share is 0.5, the piece stands at 6.
    const engine::Vector3 hero = _player->GetTransform()->GetPosition();
    if (glm::distance2(piece->Position(), hero) < kSamePlaceSqr) co_return;
    // The clamp keeps a curve that swings below 0 or above 1 from pushing the piece behind its
    // start or past the hero.
    const float t = std::clamp(_magnetCurve.Evaluate(engine::Time::GameTime() - startTime), 0.0f, 1.0f);
    const engine::Vector3 p = start + t * (hero - start);
    // A piece with a rigid body is moved through the body, so that the physics side holds the new
    // position too.
    if (engine::Rigidbody* body = piece->Body()) {
      body->SetPosition(p);
    } else {
      piece->GetTransform()->SetPosition(p);
    }
    co_await engine::NextFrame{};
  }
}

// --- debug spawners ---------------------------------------------------------------

void GameManager::Spawn(const engine::Vector3& position, int amount) { _spawner.Spawn(position, amount); }

// The routine runs on this component. As with the other debug spawners, its copies do not pass
// through Subscribe, so the director hears nothing of their hits or deaths.
void GameManager::SpawnRoutine(const engine::Vector3& position, int amount) {
  StartCoroutine(_spawner.SpawnRoutine(position, amount));
}

void GameManager::SpawnSpiral(const engine::Vector3& position, int amount, float offset) {
  // Without a hero the copies are still made, only with no target to chase.
  _spawner.SpawnSpiral(position, amount, offset, _player ? _player->GetTransform() : nullptr);
}
