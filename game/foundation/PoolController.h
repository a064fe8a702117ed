#pragma once
// One pool: pre-creates inactive copies of its template under its own scene
// object and hands them out, first free copy in creation order first. A pool
// that runs dry grows by one copy per request. Copies carry their template's
// name; elements are keyed by the copy's instance id and never removed.
//
// Taking a copy finds the first free one through a bitmap of free elements
// with a moving lower bound, so it costs the same in a pool of 100 or 100,000.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/foundation/PoolElement.h"

class PoolController : public engine::Component {
 public:
  void Fields(engine::Archive& a) override;
  void Awake() override;

  void Init(const engine::GameObject* tpl, int number);
  // A free copy (the pool grows by one when none is free), moved under parent
  // keeping its world position when a parent is given, and activated.
  engine::GameObject* Get(engine::Transform* parent = nullptr);
  template <class T>
  T* Get(engine::Transform* parent = nullptr) {
    engine::GameObject* go = Get(parent);
    return go ? go->GetComponent<T>() : nullptr;
  }
  // Takes an object back; one the pool does not know is adopted.
  void Return(engine::GameObject* object);
  void Return(PoolElement& element);
  void TrackCoroutine(engine::GameObject* object, engine::Coroutine routine);
  // Returns every element whose copy is active.
  void Clear();

  // Components T of the taken copies in creation order, up to the first taken
  // copy without one.
  template <class T>
  std::vector<T*> ListOfTakenObjects() const {
    std::vector<T*> out;
    for (const auto& e : _elements) {
      if (e.IsFree) continue;
      T* t = e.Instanse ? e.Instanse->GetComponent<T>() : nullptr;
      if (!t) break;
      out.push_back(t);
    }
    return out;
  }

  const engine::GameObject* Template() const { return _template.Get(); }
  void SetTemplate(const engine::GameObject* tpl) { _template = const_cast<engine::GameObject*>(tpl); }
  int objectsNumber = 0;
  engine::Event<engine::Coroutine> OnNeedStopCoroutine;

  size_t ElementCount() const { return _elements.size(); }
  // Elements in creation order (for inspection and tests).
  const std::vector<PoolElement>& Elements() const { return _elements; }
  PoolElement* FindElement(const engine::GameObject* object);

  // Pre-creates copies until the pool holds objectsNumber; the last made, or null.
  PoolElement* prespawnObjects();

  // Get by the plain walk of the elements in creation order: the same copy
  // as Get, found the slow way; kept as the benchmark's reference.
  engine::GameObject* GetByWalk(engine::Transform* parent = nullptr);

 private:
  PoolElement* FirstFree();
  PoolElement* FirstFreeByWalk();
  engine::GameObject* Take(PoolElement* element, engine::Transform* parent);
  void MarkFree(size_t index, bool free);
  // Starts loading the copy a few places on from index into the cache.
  void PrefetchAfter(size_t index) const;

  engine::AssetRef<engine::Template> _templateAsset;  // set in a scene
  engine::Ref<engine::GameObject> _template;
  std::vector<PoolElement> _elements;
  // Instance id -> element index. The copies a pool makes get ids close
  // together and rising, so most go into a dense table addressed by the id
  // less the first copy's (a return in creation order walks it as the
  // memory lies); the others (adopted objects, far ids) into an open
  // addressing table with linear probing. Entries are never removed.
  void IndexInsert(int id, uint32_t index);
  int64_t IndexFind(int id) const;
  void HashInsert(int id, uint32_t index);
  static constexpr uint32_t kNoElement = UINT32_MAX;
  int _denseBase = 0;                  // id of the dense table's first entry
  std::vector<uint32_t> _denseIndex;   // element index, or kNoElement
  std::vector<std::pair<int, uint32_t>> _indexById;
  size_t _indexCount = 0;
  std::vector<uint64_t> _freeBits;
  size_t _lowestFreeWord = 0;  // no free bit lies below this word
};
