/*
 * Keeps a growing list of copies of one template and answers two questions quickly: which copy is
 * free, and which element belongs to a given object. Get passes the first free element to Take,
 * which clears its free bit and activates the copy; Return looks the object up by instance id,
 * sets the bit and deactivates it. The IsFree flags, the free bitmap and the id index all describe
 * the same elements, so they must change together.
 */
#include "game/foundation/PoolController.h"

#include <bit>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/LookAhead.h"

void PoolController::Fields(engine::Archive& a) {
  a.Field("template", _templateAsset);
  a.Field("objectsNumber", objectsNumber).Min(0);
}

void PoolController::Awake() {
  // A template already set through SetTemplate wins over the asset named in the scene.
  if (!_template && _templateAsset) _template = _templateAsset->Root();
  engine::GameObject* go = GetGameObject();
  if (!go->GetTransform()->GetParent()) engine::DontDestroyOnLoad(go);
  prespawnObjects();
}

namespace {
constexpr int kEmptyId = 0;  // instance ids start at 1
// The product wraps at 32 bits and its low bits pick the slot, so mask must be a power of two less
// one. The multiplier is odd, so in a table of 64 slots, 64 consecutive ids start at 64 different
// slots.
size_t Slot(int id, size_t mask) { return (static_cast<uint32_t>(id) * 2654435761u) & mask; }
}  // namespace

void PoolController::IndexInsert(int id, uint32_t index) {
  if (_denseIndex.empty() && _elements.empty()) _denseBase = id;
  if (id >= _denseBase) {
    // Dense while it stays within a few entries per element.
    const size_t offset = static_cast<size_t>(id - _denseBase);
    if (offset < _denseIndex.size()) {
      _denseIndex[offset] = index;
      return;
    }
    // With one element the limit is 80: if the first id was 10, id 100 (offset 90) goes to the
    // hash table, so a single far id cannot inflate this one.
    if (offset < 8 * (_elements.size() + 1) + 64) {
      _denseIndex.resize(offset + 1, kNoElement);
      _denseIndex[offset] = index;
      return;
    }
  }
  HashInsert(id, index);
}

void PoolController::HashInsert(int id, uint32_t index) {
  // Keeps the table at most half full, so a probe always meets an empty slot and ends. The 33rd
  // entry in 64 slots (66 > 64) doubles it to 128, and the old entries are placed afresh because
  // the mask has changed.
  if ((_indexCount + 1) * 2 > _indexById.size()) {
    std::vector<std::pair<int, uint32_t>> old;
    old.swap(_indexById);
    _indexById.assign(std::max<size_t>(64, old.size() * 2), {kEmptyId, 0});
    _indexCount = 0;
    for (const auto& e : old) {
      if (e.first != kEmptyId) HashInsert(e.first, e.second);
    }
  }
  const size_t mask = _indexById.size() - 1;
  for (size_t i = Slot(id, mask);; i = (i + 1) & mask) {
    if (_indexById[i].first == kEmptyId || _indexById[i].first == id) {
      if (_indexById[i].first == kEmptyId) ++_indexCount;
      _indexById[i] = {id, index};
      return;
    }
  }
}

int64_t PoolController::IndexFind(int id) const {
  if (id >= _denseBase && static_cast<size_t>(id - _denseBase) < _denseIndex.size()) {
    const uint32_t index = _denseIndex[static_cast<size_t>(id - _denseBase)];
    // A hole does not prove the id unknown: it may have gone to the hash table before the dense
    // table grew past its offset.
    if (index != kNoElement) return index;
  }
  if (_indexById.empty()) return -1;
  const size_t mask = _indexById.size() - 1;
  for (size_t i = Slot(id, mask);; i = (i + 1) & mask) {
    if (_indexById[i].first == id) return _indexById[i].second;
    if (_indexById[i].first == kEmptyId) return -1;
  }
}

void PoolController::Init(const engine::GameObject* tpl, int number) {
  SetTemplate(tpl);
  objectsNumber = number;
  prespawnObjects();
}

void PoolController::MarkFree(size_t index, bool free) {
  const size_t word = index / 64;
  const uint64_t bit = uint64_t{1} << (index % 64);
  if (free) {
    _freeBits[word] |= bit;
    // Freeing can only lower the bound; FirstFree raises it, after finding the words below empty.
    if (word < _lowestFreeWord) _lowestFreeWord = word;
  } else {
    _freeBits[word] &= ~bit;
  }
}

HF_LOOK_AHEAD void PoolController::PrefetchAfter(size_t index) const {
  // Copies go out lowest free first and come back after about the same
  // delay, so the next takes and returns are most likely to touch the next
  // copies. A large pool does not stay in the cache, and what a take or
  // return reads of a copy (the object's id and flags, its Transform's
  // hierarchy: two cache lines) is then what it costs. A pool small enough
  // to stay in the cache gains nothing.
  constexpr size_t kAhead = 16, kLargePool = 16384;
  const size_t n = _elements.size();
  if (n < kLargePool || index + kAhead >= n) return;
  if (const engine::GameObject* go = _elements[index + kAhead].Instanse.Get()) go->PrefetchActivation();
}

// Makes only the shortfall, so a call with the target already met adds nothing and returns null.
// The returned pointer holds until _elements next grows, which may move the elements.
PoolElement* PoolController::prespawnObjects() {
  if (!_template) return nullptr;
  PoolElement* last = nullptr;
  engine::Transform* self = GetTransform();
  while (static_cast<int>(_elements.size()) < objectsNumber) {
    engine::GameObject* copy = engine::Instantiate(_template.Get(), self);
    copy->SetActive(false);
    copy->SetName(_template->GetName());
    const size_t index = _elements.size();
    // Must come before the element is added: IndexInsert knows the first copy by the list still
    // being empty, and takes its id as the dense base.
    IndexInsert(copy->GetInstanceID(), static_cast<uint32_t>(index));
    _elements.emplace_back(copy);
    if (_freeBits.size() * 64 <= index) _freeBits.push_back(0);
    MarkFree(index, true);
    last = &_elements.back();
  }
  return last;
}

PoolElement* PoolController::FirstFree() {
  for (size_t w = _lowestFreeWord; w < _freeBits.size(); ++w) {
    if (_freeBits[w]) {
      _lowestFreeWord = w;
      // Bit 5 of word 2 gives element 2 * 64 + 5 = 133. The bit stays set here; Take clears it.
      return &_elements[w * 64 + static_cast<size_t>(std::countr_zero(_freeBits[w]))];
    }
  }
  _lowestFreeWord = _freeBits.size();
  return nullptr;
}

PoolElement* PoolController::FirstFreeByWalk() {
  for (auto& e : _elements) {
    if (e.IsFree) return &e;
  }
  return nullptr;
}

engine::GameObject* PoolController::Get(engine::Transform* parent) { return Take(FirstFree(), parent); }

engine::GameObject* PoolController::GetByWalk(engine::Transform* parent) {
  return Take(FirstFreeByWalk(), parent);
}

engine::GameObject* PoolController::Take(PoolElement* element, engine::Transform* parent) {
  if (!element) {
    ++objectsNumber;
    element = prespawnObjects();
    if (!element) {
      engine::Log::Error("pool " + GetGameObject()->GetName() + " has no template to copy");
      return nullptr;
    }
  }
  const size_t index = static_cast<size_t>(element - _elements.data());
  MarkFree(index, false);
  PrefetchAfter(index);
  engine::GameObject* go = element->GetInstance();
  if (parent) go->GetTransform()->SetParent(parent, true);
  go->SetActive(true);
  return go;
}

PoolElement* PoolController::FindElement(const engine::GameObject* object) {
  const int64_t i = IndexFind(object->GetInstanceID());
  return i < 0 ? nullptr : &_elements[static_cast<size_t>(i)];
}

void PoolController::Return(engine::GameObject* object) {
  if (!object) return;
  PoolElement* element = FindElement(object);
  if (!element) {
    const size_t index = _elements.size();
    // An adopted object enters as a taken element and raises the target count with it, then goes
    // through the same return as a copy made here.
    IndexInsert(object->GetInstanceID(), static_cast<uint32_t>(index));
    _elements.emplace_back(object);
    _elements.back().IsFree = false;
    if (_freeBits.size() * 64 <= index) _freeBits.push_back(0);
    ++objectsNumber;
    element = &_elements.back();
  }
  Return(*element);
}

void PoolController::Return(PoolElement& element) {
  element.ReturnInstance();
  const size_t index = static_cast<size_t>(&element - _elements.data());
  MarkFree(index, true);
  PrefetchAfter(index);
  // A delayed return still pending would otherwise take the copy back from its next user.
  if (element.Coroutine) OnNeedStopCoroutine.Invoke(element.Coroutine);
  engine::GameObject* go = element.Instanse.Get();
  if (!go) return;
  if (go->GetTransform()->GetParent() != GetTransform()) go->GetTransform()->SetParent(GetTransform(), true);
  go->SetActive(false);
}

void PoolController::TrackCoroutine(engine::GameObject* object, engine::Coroutine routine) {
  if (PoolElement* e = FindElement(object)) e->Coroutine = routine;
}

void PoolController::Clear() {
  for (size_t i = 0; i < _elements.size(); ++i) {
    engine::GameObject* go = _elements[i].Instanse.Get();
    if (go && go->IsActiveSelf()) Return(_elements[i]);
  }
}
