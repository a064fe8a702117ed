#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {
constexpr size_t kTransformOffset = (sizeof(GameObject) + alignof(Transform) - 1) / alignof(Transform) * alignof(Transform);
uint64_t g_visibilityListenerAdds = 0;  // main thread only
uint64_t g_triggerListenerAdds = 0;  // main thread only
}  // namespace

// Aligned to a cache line, so that the fields activation reads (the object's
// flags and its Transform's parent and children) fall into as few lines as
// they can: walking thousands of pooled objects is bound by the lines read.
constexpr std::align_val_t kObjectAlignment{64};

void* GameObject::operator new(size_t size) {
  return ::operator new(std::max(size, kTransformOffset) + sizeof(Transform), kObjectAlignment);
}

void GameObject::operator delete(void* p) { ::operator delete(p, kObjectAlignment); }

GameObject::GameObject(std::string name, bool isTemplate) : _isTemplate(isTemplate) {
  SetName(std::move(name));
  auto t = std::unique_ptr<Transform>(new (reinterpret_cast<char*>(this) + kTransformOffset) Transform());
  _transform = t.get();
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
    go->_transform->SetParent(parent, false);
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
