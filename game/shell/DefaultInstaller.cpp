/*
 * Fetches its services at injection and logs at two later moments whether the save manager is
 * there. The logged answer is to "is it null", so "False" means it was found.
 */
#include "game/shell/DefaultInstaller.h"

#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "game/progress/ISaveManager.h"
#include "game/progress/ProgressData.h"

void DefaultInstaller::Inject(engine::Injector& injector) {
  _data = injector.TryResolve<ProgressData>();
  _data2 = injector.TryResolve<ISaveManager>();
}

void DefaultInstaller::InstallBindings() {
  engine::Log::Info(std::string("InstallBindings - default! Is data null? - ") + (_data2 ? "False" : "True"));
}

void DefaultInstaller::Start() {
  engine::Log::Info(std::string("DefaultInstaller - start! Is data null? - ") + (_data2 ? "False" : "True"));
}
