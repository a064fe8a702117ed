#include "game/foundation/PoolController.h"

#include <bit>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

void PoolController::Fields(engine::Archive& a) {
  a.Field("template", _templateAsset);
  a.Field("objectsNumber", objectsNumber).Min(0);
}

void PoolController::Awake() {
  if (!_template && _templateAsset) _template = _templateAsset->Root();
  engine::GameObject* go = GetGameObject();
  if (!go->GetTransform()->GetParent()) engine::DontDestroyOnLoad(go);
  prespawnObjects();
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
    if (word < _lowestFreeWord) _lowestFreeWord = word;
  } else {
    _freeBits[word] &= ~bit;
  }
}

PoolElement* PoolController::prespawnObjects() {
  if (!_template) return nullptr;
  PoolElement* last = nullptr;
  engine::Transform* self = GetTransform();
  while (static_cast<int>(_elements.size()) < objectsNumber) {
    engine::GameObject* copy = engine::Instantiate(_template.Get(), self);
    copy->SetActive(false);
    copy->SetName(_template->GetName());
    const size_t index = _elements.size();
    _indexById[copy->GetInstanceID()] = index;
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
  MarkFree(static_cast<size_t>(element - _elements.data()), false);
  engine::GameObject* go = element->GetInstance();
  if (parent) go->GetTransform()->SetParent(parent, true);
  go->SetActive(true);
  return go;
}

PoolElement* PoolController::FindElement(const engine::GameObject* object) {
  auto it = _indexById.find(object->GetInstanceID());
  return it == _indexById.end() ? nullptr : &_elements[it->second];
}

void PoolController::Return(engine::GameObject* object) {
  if (!object) return;
  PoolElement* element = FindElement(object);
  if (!element) {
    const size_t index = _elements.size();
    _indexById[object->GetInstanceID()] = index;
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
  MarkFree(static_cast<size_t>(&element - _elements.data()), true);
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
