/*
 * Builds a bare object for the crowd's tests, with its layer, position and rotation set, the
 * rotation taken from a look direction.
 */
#include "CrowdFixture.h"

#include "game/crowd/FlockMath.h"

namespace test {

engine::GameObject* CrowdFixture::Place(const char* name, engine::Vector3 position, engine::Vector3 forward,
                                        int layer) {
  auto* go = engine::GameObject::Create(name);
  go->SetLayer(layer);
  go->GetTransform()->SetPosition(position);
  go->GetTransform()->SetRotation(FlockMath::LookRotation(forward));
  return go;
}

}  // namespace test
