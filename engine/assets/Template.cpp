/*
 * Destroys the owned object tree along with its template, provided an engine still runs and the
 * root's handle is alive.
 */
#include "engine/assets/Template.h"

#include "engine/core/Engine.h"

namespace engine {

Template::~Template() {
  if (Engine::Current() && Object::IsAlive(_rootHandle)) Engine::Current()->DestroyImmediate(_root);
}

void Template::SetRoot(GameObject* root) {
  _root = root;
  _rootHandle = root ? root->Handle() : ObjectHandle{};
}

}  // namespace engine
