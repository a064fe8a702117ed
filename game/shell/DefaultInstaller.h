#pragma once
// An installer that binds nothing: it only reports whether the save manager
// reached it, at installation and before its first frame.

#include <memory>

#include "engine/core/Component.h"

class ProgressData;
class ISaveManager;

class DefaultInstaller : public engine::Component {
 public:
  void Inject(engine::Injector& injector) override;
  void InstallBindings();
  void Start() override;

 private:
  ProgressData* _data = nullptr;
  ISaveManager* _data2 = nullptr;
};
