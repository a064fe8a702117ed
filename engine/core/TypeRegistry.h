#pragma once
// Every component and asset type that content files can name, with its
// factory. Types register once at start-up through their module's
// registration function (RegisterCoreTypes, and one per module and game
// folder), so nothing depends on static initialisation order.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

enum class TypeKind { Component, Asset };

struct TypeInfo {
  std::string name;
  std::type_index type = std::type_index(typeid(void));
  TypeKind kind = TypeKind::Component;
  std::function<Object*()> create;  // a new instance holding the type's defaults
  uint8_t callbacks = 0;
};

class TypeRegistry {
 public:
  static TypeRegistry& Instance();

  template <class T>
  void RegisterComponent(std::string name) {
    TypeInfo info;
    info.name = std::move(name);
    info.type = std::type_index(typeid(T));
    info.kind = TypeKind::Component;
    info.callbacks = Component::CallbacksOf<T>();
    info.create = []() -> Object* { return new T(); };
    Add(std::move(info));
  }

  // A component that only its GameObject makes (the Transform, which lives in
  // the GameObject's own allocation): known by name and type, never created.
  template <class T>
  void RegisterBuiltInComponent(std::string name) {
    TypeInfo info;
    info.name = std::move(name);
    info.type = std::type_index(typeid(T));
    info.kind = TypeKind::Component;
    info.callbacks = Component::CallbacksOf<T>();
    Add(std::move(info));
  }

  template <class T>
  void RegisterAsset(std::string name) {
    TypeInfo info;
    info.name = std::move(name);
    info.type = std::type_index(typeid(T));
    info.kind = TypeKind::Asset;
    info.create = []() -> Object* { return new T(); };
    Add(std::move(info));
  }

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  template <class T>
  const TypeInfo* Find() const {
    return Find(std::type_index(typeid(T)));
  }
  std::vector<std::string> Names(TypeKind kind) const;

  // A new component of a registered type, with its defaults; null if unknown.
  std::unique_ptr<Component> CreateComponent(std::string_view name) const;
  std::unique_ptr<Component> CreateComponent(const TypeInfo& info) const;

 private:
  void Add(TypeInfo info);
  std::unordered_map<std::string, std::unique_ptr<TypeInfo>> _byName;
  std::unordered_map<std::type_index, TypeInfo*> _byType;
};

// Registers the core module's own component types (Transform).
void RegisterCoreTypes();

}  // namespace engine
