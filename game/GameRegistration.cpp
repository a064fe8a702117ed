#include "game/GameRegistration.h"

#include "game/arena/LevelRegistration.h"
#include "game/crowd/CrowdRegistration.h"
#include "game/ui/menu/MenuRegistration.h"

void RegisterGameTypes() {
  // Everything a level names, then the modules above the arena or beside it:
  // a new module adds its call after the modules it links.
  RegisterLevelTypes();
  RegisterMenuTypes();
  RegisterCrowdTypes();
}
