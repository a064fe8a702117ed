#pragma once
// The application-wide installer. It runs once at start-up, before the first
// scene's components receive their services: it loads the saved progress and
// brings it in line with the game configuration, then binds the shared
// services in the container (configuration, audio, haptics, scene loader,
// save manager, analytics, the pause/quit relay, the progress record).

#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Component.h"
#include "game/config/GameConfig.h"

class CompositionRoot : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;
  void InstallBindings();

  // Where the keyed save store keeps its database (set by the app before
  // installing; the platform's data folder by default).
  static void SetSaveFolder(std::string folder);
  static const std::string& SaveFolder();

  // Makes the start-up object from its template, keeps it across loads and
  // installs its bindings. False (with the reason in the log) when the
  // template or its configuration is missing.
  static bool InstallFromTemplate(engine::AssetDatabase& assets, const std::string& templatePath);

 private:
  template <class T>
  T* MakeService(const GameConfig::TemplateRef& tpl, const char* what);

  engine::AssetRef<GameConfig> _gameConfig;
};
