#pragma once
// The testers' link to the saved progress: a scene component that receives
// the progress record and the save manager from the container and knows the
// gold display of its scene (any component of the referenced object that is
// an IResourcePanel). On creation it becomes the shared Instance and keeps
// its object across scene loads; a Debugger that an earlier scene left
// behind goes then, so that one lives at a time and it knows the current
// scene's display.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/services/IResourcePanel.h"

class ProgressData;
class ISaveManager;

class Debugger : public engine::Component {
 public:
  static Debugger* Instance() { return s_instance; }

  void Fields(engine::Archive& a) override;
  void Inject(engine::Injector& injector) override;
  void InjectDependecies(ProgressData* progressData, ISaveManager* saveManager);
  void Awake() override;
  void OnDestroy() override;

  // The gold display, or null when the scene has none.
  IResourcePanel* ResourcePanel() const;
  // Both belong to the container, which outlives every scene.
  ProgressData* Progress() const { return _progress; }
  ISaveManager* SaveManager() const { return _saveManager; }
  void SetSaveManager(ISaveManager* saveManager) { _saveManager = saveManager; }
  void SetResourcePanel(engine::GameObject* panel) { _resourcePanel = panel; }

 private:
  static inline Debugger* s_instance = nullptr;

  engine::Ref<engine::GameObject> _resourcePanel;
  ProgressData* _progress = nullptr;
  ISaveManager* _saveManager = nullptr;
};
