/*
 * Keeps one current instance behind a static pointer and hands out the progress record, the save
 * manager and the gold display, of which it owns none.
 */
#include "game/services/Debugger.h"

#include "engine/core/Engine.h"
#include "engine/core/Injector.h"
#include "game/progress/ISaveManager.h"
#include "game/progress/ProgressData.h"

void Debugger::Fields(engine::Archive& a) { a.Field("_resourcePanel", _resourcePanel); }

void Debugger::Inject(engine::Injector& injector) {
  InjectDependecies(injector.TryResolve<ProgressData>(), injector.TryResolve<ISaveManager>());
}

void Debugger::InjectDependecies(ProgressData* progressData, ISaveManager* saveManager) {
  _progress = progressData;
  _saveManager = saveManager;
}

void Debugger::Awake() {
  Debugger* previous = s_instance;
  // The new instance is stored before the old object is destroyed, so the old one's OnDestroy
  // finds another pointer there and does not clear it.
  s_instance = this;
  if (previous && previous != this) engine::Destroy(previous->GetGameObject());
  if (!GetTransform()->GetParent()) engine::DontDestroyOnLoad(GetGameObject());
}

void Debugger::OnDestroy() {
  if (s_instance == this) s_instance = nullptr;
}

IResourcePanel* Debugger::ResourcePanel() const {
  engine::GameObject* go = _resourcePanel.Get();
  if (!go) return nullptr;
  for (engine::Component* c : go->GetComponents<engine::Component>()) {
    // IResourcePanel is not a component type, so each component is tested by a cast; the first
    // match wins.
    if (auto* panel = dynamic_cast<IResourcePanel*>(c)) return panel;
  }
  return nullptr;
}
