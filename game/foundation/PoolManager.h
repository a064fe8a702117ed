#pragma once
// The level's object pools, one per template, keyed by the template's name.
// Copies are told apart from their pool by name, so every copy keeps its
// template's name. Delayed returns are routines of the manager; returning a
// copy by any other way first cancels its pending delayed return.

#include <map>
#include <vector>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/Component.h"
#include "game/foundation/PoolController.h"

class PoolManager : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;
  void OnDestroy() override;

  PoolController* CreatePool(const engine::GameObject* tpl, int number, engine::Transform* parent = nullptr);
  engine::GameObject* GetFromPool(const engine::GameObject* tpl, int defaultNumber);
  template <class T>
  T* GetFromPool(const engine::GameObject* tpl, int defaultNumber) {
    engine::GameObject* go = GetFromPool(tpl, defaultNumber);
    return go ? go->GetComponent<T>() : nullptr;
  }
  // A copy from the pool of that name; null, and no pool made, when there is none.
  engine::GameObject* GetFromPool(const std::string& name);
  template <class T>
  T* GetFromPool(const std::string& name) {
    engine::GameObject* go = GetFromPool(name);
    return go ? go->GetComponent<T>() : nullptr;
  }
  // Returns after afterTime seconds of game time (nothing when no pool has the name).
  void ReturnToPool(engine::GameObject* object, float afterTime);
  // Back to its pool now; an object no pool knows by name is destroyed.
  void ReturnToPool(engine::GameObject* object);
  // Cancels every pending delayed return, then returns every copy in use.
  void Clear();

  std::map<std::string, PoolController*> Pools;

 private:
  engine::Routine ReturnAfter(engine::Ref<engine::GameObject> object, float afterTime);
  void StopRoutine(engine::Coroutine routine) { StopCoroutine(routine); }

  // The same pools as weak handles: a pool's object may end before the
  // manager (a pool kept under an interface that goes first).
  std::vector<engine::Ref<PoolController>> _poolRefs;
  engine::AssetRef<engine::Asset> _gameConfig;  // the level's configuration; not read by the pools
};
