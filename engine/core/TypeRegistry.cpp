/*
 * Keeps one TypeInfo per registered name, owned by _byName and also reachable by C++ type through
 * _byType. Components are created from these entries and keep a pointer to theirs, so the entries
 * must outlive them.
 */
#include "engine/core/TypeRegistry.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::Add(TypeInfo info) {
  auto it = _byName.find(info.name);
  if (it != _byName.end()) {
    // The first registration keeps the name; a different type under it is logged and dropped.
    if (it->second->type != info.type) {
      Log::Error("two types are registered under the name " + info.name);
    }
    return;  // registering the same type again is harmless
  }
  auto owned = std::make_unique<TypeInfo>(std::move(info));
  // Both maps refer to the same heap object, whose address survives the move of ownership and any
  // rehash.
  _byType[owned->type] = owned.get();
  _byName[owned->name] = std::move(owned);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = _byName.find(std::string(name));
  return it == _byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = _byType.find(type);
  return it == _byType.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::Names(TypeKind kind) const {
  std::vector<std::string> out;
  for (const auto& [name, info] : _byName) {
    if (info->kind == kind) out.push_back(name);
  }
  // The hash map's order is unspecified; sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

std::unique_ptr<Component> TypeRegistry::CreateComponent(const TypeInfo& info) const {
  // Built-in components have no factory, so asking for a Transform here gives null.
  if (info.kind != TypeKind::Component || !info.create) return nullptr;
  std::unique_ptr<Component> c(static_cast<Component*>(info.create()));
  c->_type = &info;
  c->_callbacks = info.callbacks;
  return c;
}

std::unique_ptr<Component> TypeRegistry::CreateComponent(std::string_view name) const {
  const TypeInfo* info = Find(name);
  return info ? CreateComponent(*info) : nullptr;
}

void RegisterCoreTypes() {
  auto& r = TypeRegistry::Instance();
  if (r.Find<Transform>()) return;
  r.RegisterBuiltInComponent<Transform>("Transform");
}

}  // namespace engine
