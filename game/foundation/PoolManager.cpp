/*
 * Finds an object's pool by the object's name and passes takes and returns on to it, making the
 * pool on first request when a template is given. A delayed return is a routine started here and
 * recorded on the pool's element; when that element comes back, the pool's event leads to
 * StopRoutine, which ends the routine.
 */
#include "game/foundation/PoolManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

void PoolManager::Fields(engine::Archive& a) { a.Field("_gameConfig", _gameConfig); }

PoolController* PoolManager::CreatePool(const engine::GameObject* tpl, int number, engine::Transform* parent) {
  const std::string name = tpl->GetName();
  if (auto it = Pools.find(name); it != Pools.end()) {
    engine::Log::Error("pool " + name + " already exists");
    return it->second;
  }
  engine::GameObject* holder = engine::GameObject::Create("pool___" + name, parent);
  auto* pool = holder->AddComponent<PoolController>();
  pool->SetTemplate(tpl);
  pool->objectsNumber = number;
  pool->prespawnObjects();
  pool->OnNeedStopCoroutine.Add(this, &PoolManager::StopRoutine);
  Pools[name] = pool;
  _poolRefs.emplace_back(pool);
  return pool;
}

engine::GameObject* PoolManager::GetFromPool(const engine::GameObject* tpl, int defaultNumber) {
  auto it = Pools.find(tpl->GetName());
  // defaultNumber counts only on the first request for a name; an existing pool is used as it is.
  PoolController* pool = it != Pools.end() ? it->second : CreatePool(tpl, defaultNumber, nullptr);
  return pool->Get();
}

engine::GameObject* PoolManager::GetFromPool(const std::string& name) {
  auto it = Pools.find(name);
  return it == Pools.end() ? nullptr : it->second->Get();
}

engine::Routine PoolManager::ReturnAfter(engine::Ref<engine::GameObject> object, float afterTime) {
  co_await engine::WaitForSeconds{afterTime};
  // The object may have been destroyed during the wait, so the handle is tested before use.
  if (object) ReturnToPool(object.Get());
}

void PoolManager::ReturnToPool(engine::GameObject* object, float afterTime) {
  if (!object) return;
  auto it = Pools.find(object->GetName());
  if (it == Pools.end()) return;
  engine::Coroutine routine = StartCoroutine(ReturnAfter(object, afterTime));
  it->second->TrackCoroutine(object, routine);
}

void PoolManager::ReturnToPool(engine::GameObject* object) {
  if (!object) return;
  auto it = Pools.find(object->GetName());
  if (it == Pools.end()) {
    engine::Destroy(object);
    return;
  }
  it->second->Return(object);
}

void PoolManager::Clear() {
  // Stopped first, so no old delayed return can act on copies taken after this call.
  StopAllCoroutines();
  for (auto& [name, pool] : Pools) pool->Clear();
}

void PoolManager::OnDestroy() {
  for (auto& pool : _poolRefs) {
    // Pools holds plain pointers, which cannot tell that a pool has already ended; the weak
    // handles can.
    if (pool) engine::Destroy(pool->GetGameObject());
  }
  _poolRefs.clear();
  Pools.clear();
}
