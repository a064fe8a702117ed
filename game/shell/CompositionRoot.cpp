/*
 * Builds the application's shared services and binds them in the injector. InstallFromTemplate is
 * the entry: it loads the start-up template, instantiates it, checks its configuration and runs
 * InstallBindings. That opens the save store first, then loads progress and options from it, makes
 * the service objects and binds everything. The save folder is file-wide state and has to be
 * chosen before installation, because the store takes it when it is built.
 */
#include "game/shell/CompositionRoot.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/SaveStore.h"
#include "game/progress/ProgressData.h"
#include "game/progress/SaveManager.h"
#include "game/progress/SaveStoreSerializer.h"
#include "game/services/AnalyticsManagerDummy.h"
#include "game/services/AudioManager.h"
#include "game/services/PlayerOptions.h"
#include "game/services/VibrationManager.h"
#include "game/shell/ApplicationCallbacksManager.h"
#include "game/shell/SceneLoader.h"
#include "game/shell/UISaveWarning.h"

namespace {
std::string g_saveFolder;
}

void CompositionRoot::SetSaveFolder(std::string folder) { g_saveFolder = std::move(folder); }

const std::string& CompositionRoot::SaveFolder() {
  // Empty means not chosen yet: the platform default is worked out on the first request and kept
  // for later ones. GameCore opens its store from this same folder.
  if (g_saveFolder.empty()) g_saveFolder = engine::SaveStore::DefaultFolder("Hordefall", "Hordefall");
  return g_saveFolder;
}

void CompositionRoot::Fields(engine::Archive& a) { a.Field("_gameConfig", _gameConfig); }

template <class T>
T* CompositionRoot::MakeService(const GameConfig::TemplateRef& tpl, const char* what) {
  engine::GameObject* go = nullptr;
  if (tpl && tpl->Root()) {
    go = engine::Instantiate(tpl->Root());
  } else {
    engine::Log::Error(std::string("the game configuration names no ") + what + " template; using a bare one");
    go = engine::GameObject::Create(what);
  }
  // Applied to the template copy and the bare object alike, as the injector goes on handing out
  // the service after scenes change.
  engine::DontDestroyOnLoad(go);
  T* service = go->GetComponent<T>();
  if (!service) {
    engine::Log::Error(std::string("the ") + what + " template has no " + what + " component; adding one");
    service = go->AddComponent<T>();
  }
  return service;
}

void CompositionRoot::InstallBindings() {
  if (engine::Application::IsMobilePlatform()) engine::Application::SetTargetFrameRate(60);

  auto saveManager = std::make_shared<SaveManager>();
  // One store serves both the progress serializer and the player's options below.
  auto store = std::make_shared<engine::SaveStore>(SaveFolder());
  saveManager->Init(std::make_shared<SaveStoreSerializer>(store));

  auto* callbacks = engine::FindObjectOfType<ApplicationCallbacksManager>();

  std::shared_ptr<ProgressData> progress = saveManager->Load();
  // Done before the record is bound, so whoever resolves ProgressData gets it already matched to
  // the configuration.
  progress->Init(_gameConfig.Shared());

  auto analytics = std::make_shared<AnalyticsManagerDummy>();
  // The player's options share the store but keep a record of their own.
  auto options = std::make_shared<PlayerOptions>();
  options->Init(store);
  // Makes the object bound below also the one PlayerOptions::Current() returns, so the option
  // switches and injected users work on the same options.
  PlayerOptions::SetCurrent(options);

  engine::Injector& injector = engine::Engine::Current()->GetInjector();
  injector.Bind<GameConfig>(_gameConfig.Shared());
  // Dereferences the configuration without a check; InstallFromTemplate has made sure it is set,
  // and another caller would have to do the same.
  injector.BindInstance<AudioManager>(MakeService<AudioManager>(_gameConfig->AudioManager(), "AudioManager"));
  injector.BindInstance<VibrationManager>(
      MakeService<VibrationManager>(_gameConfig->VibrationManager(), "VibrationManager"));
  injector.BindInstance<SceneLoader>(MakeService<SceneLoader>(_gameConfig->SceneLoader(), "SceneLoader"));
  injector.Bind<ISaveManager>(saveManager);
  injector.Bind<IAnalyticsManager>(analytics);
  // The relay is looked up and not created, so it has to be loaded before installation. When it is
  // absent it stays unbound and the rest is still installed.
  if (callbacks) {
    injector.BindInstance<ApplicationCallbacksManager>(callbacks);
  } else {
    engine::Log::Error("no ApplicationCallbacksManager is loaded; pause and quit relays are not bound");
  }
  injector.Bind<ProgressData>(progress);
  injector.Bind<PlayerOptions>(options);
  // Says on screen, over every scene, when this session is not being saved.
  UISaveWarning::Create(saveManager);
  // An empty string means saving works; otherwise the reason is logged with the prefix the
  // on-screen warning defines.
  if (const std::string problem = saveManager->SavingProblem(); !problem.empty())
    engine::Log::Error(std::string(UISaveWarning::kPrefix) + problem);
  engine::Log::Info("services installed; progress of " + std::to_string(progress->Players.size()) + " profile(s) loaded");
}

bool CompositionRoot::InstallFromTemplate(engine::AssetDatabase& assets, const std::string& templatePath) {
  engine::LoadReport report;
  auto tpl = assets.Load<engine::Template>(templatePath, report);
  report.Log();
  if (!tpl || !tpl->Root()) {
    engine::Log::Error("the start-up template " + templatePath + " is missing or broken");
    return false;
  }
  engine::GameObject* go = engine::Instantiate(tpl->Root());
  engine::DontDestroyOnLoad(go);
  auto* root = go->GetComponent<CompositionRoot>();
  // Checked before installing because InstallBindings reads its templates through _gameConfig.
  if (!root || !root->_gameConfig) {
    engine::Log::Error(templatePath + " needs a CompositionRoot with its _gameConfig");
    return false;
  }
  root->InstallBindings();
  return true;
}
