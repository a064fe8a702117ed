#include "engine/assets/Template.h"

#include "engine/core/Engine.h"

namespace engine {

Template::~Template() {
  if (_root && Engine::Current() && Object::IsAlive(_root->Handle())) Engine::Current()->DestroyImmediate(_root);
}

void Template::SetRoot(GameObject* root) { _root = root; }

}  // namespace engine
