#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SlabArena.h"
#include "engine/core/TypeRegistry.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HF_OBJECT_ARENA 0
#endif
#endif
#if !defined(HF_OBJECT_ARENA) && defined(__SANITIZE_ADDRESS__)
#define HF_OBJECT_ARENA 0
#endif
#if !defined(HF_OBJECT_ARENA)
#define HF_OBJECT_ARENA 1
#endif

namespace engine {

namespace {
uint64_t g_visibilityListenerAdds = 0;  // main thread only
uint64_t g_triggerListenerAdds = 0;  // main thread only

using detail::kTransformOffset;
// Places are aligned to a cache line and the object is put in its place so
// that the fields activation and a lookup by id read (Object's destroy flag
// and id, which end it, and the object's own first fields) fall into one
// line; the Transform follows at a fixed distance. Walking thousands of
// pooled objects is bound by the lines read.
constexpr size_t kLine = 64;
constexpr size_t kHotStart = sizeof(Object) - sizeof(int) - sizeof(int);  // the destroy flag, padded, and the id
constexpr size_t kLead = (kLine - kHotStart % kLine) % kLine;
constexpr size_t kPlace = (kLead + kTransformOffset + sizeof(Transform) + kLine - 1) / kLine * kLine;

#if HF_OBJECT_ARENA
// Game objects come from one arena of equal places (slabs of one huge page),
// so that objects made one after another (a pool filling up, a wave
// spawning) lie side by side. Main thread only, like the object table. Never
// destroyed: objects may still be freed while statics end. (Under
// AddressSanitizer objects are allocated one by one, so that a use after
// Destroy is still caught.)
SlabArena& Arena() {
  static SlabArena* arena = new SlabArena(kPlace, kLine, size_t{2} << 20);
  return *arena;
}

void* TakePlace() { return Arena().Take(); }
void GivePlace(void* p) { Arena().Give(p); }
#else
void* TakePlace() { return ::operator new(kPlace, std::align_val_t{kLine}); }
void GivePlace(void* p) { ::operator delete(p, std::align_val_t{kLine}); }
#endif
}  // namespace

// GameObject is final: size is always its own.
void* GameObject::operator new(size_t) { return static_cast<char*>(TakePlace()) + kLead; }

void GameObject::operator delete(void* p) { GivePlace(static_cast<char*>(p) - kLead); }

GameObject::GameObject(std::string name, bool isTemplate) : _isTemplate(isTemplate) {
  SetName(std::move(name));
  auto t = std::unique_ptr<Transform>(new (reinterpret_cast<char*>(this) + kTransformOffset) Transform());
  t->_gameObject = this;
  t->_type = TypeRegistry::Instance().Find<Transform>();
  t->SetName(GetName());
  _components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) { return Create(std::move(name), nullptr); }

GameObject* GameObject::Create(std::string name, Transform* parent) {
  Engine* e = Engine::Current();
  GameObject* go = e->NewGameObject(std::move(name), false);
  if (parent) {
    go->GetTransform()->SetParent(parent, false);
  } else {
    e->PlaceInScene(go, e->Scenes().GetActiveScene());
  }
  e->InjectTree(go);
  e->RefreshActive(go);
  return go;
}

GameObject* GameObject::CreateTemplateObject(std::string name) {
  return Engine::Current()->NewGameObject(std::move(name), true);
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("layer " + std::to_string(layer) + " of " + GetName() + " is outside 0..31");
    return;
  }
  _layer = layer;
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  Engine::Current()->RefreshActive(this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->_gameObject = this;
  if (!c->_type) c->_type = TypeRegistry::Instance().Find(std::type_index(typeid(*c)));
  if (c->_type) c->_callbacks = c->_type->callbacks;
  if (c->GetName().empty()) c->SetName(GetName());
  _components.push_back(std::move(component));
  if (!_isTemplate && (c->_callbacks & kCallVisibility)) ++g_visibilityListenerAdds;
  if (!_isTemplate && (c->_callbacks & kCallTriggers)) ++g_triggerListenerAdds;
  if (!_isTemplate) Engine::Current()->OnComponentAdded(c);
  return c;
}

bool GameObject::HasVisibilityListener() const {
  for (const auto& c : _components) {
    if (c->_callbacks & kCallVisibility) return true;
  }
  return false;
}

uint64_t GameObject::VisibilityListenerAdds() { return g_visibilityListenerAdds; }

uint8_t GameObject::TriggerListeners() const {
  uint8_t m = 0;
  for (const auto& c : _components) m |= c->_callbacks & kCallTriggers;
  return m;
}

uint64_t GameObject::TriggerListenerAdds() { return g_triggerListenerAdds; }

GameObject* GameObject::Find(std::string_view name) { return Engine::Current()->FindGameObject(name); }

}  // namespace engine
