/*
 * Ties content type names to component classes in the shared TypeRegistry; content using a name
 * stops matching if its string changes.
 */
#include "engine/navigation/NavigationRegistration.h"

#include "engine/core/TypeRegistry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"

namespace engine {

void RegisterNavigationTypes() {
  TypeRegistry& r = TypeRegistry::Instance();
  r.RegisterComponent<NavMeshSurface>("NavMeshSurface");
  r.RegisterComponent<NavMeshAgent>("NavMeshAgent");
}

}  // namespace engine
