#pragma once
// The level selection screen of development builds: one button per arena
// of the configuration, labelled 0, 1, ... A press sets the profile's arena
// progress to that arena and loads its level scene at once; nothing is
// saved here (the next save of the progress writes the new value).

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Ref.h"
#include "game/config/GameConfig.h"
#include "game/foundation/UIScreen.h"
#include "game/ui/menu/UILevelButton.h"

class ProgressData;
class SceneLoader;

class UILevelSelection : public UIScreen {
 public:
  void Fields(engine::Archive& a) override;
  void Inject(engine::Injector& injector) override;

  void Init(ProgressData* progressData);
  void OnLevelButtonClicked(UILevelButton* button);

  const std::vector<UILevelButton*>& Buttons() const { return _buttons; }

 private:
  GameConfig* _gameConfig = nullptr;
  SceneLoader* _sceneLoader = nullptr;
  engine::AssetRef<engine::Template> _levelButtonPrefab;
  engine::Ref<engine::Transform> _content;
  ProgressData* _progressData = nullptr;
  std::vector<UILevelButton*> _buttons;
};
