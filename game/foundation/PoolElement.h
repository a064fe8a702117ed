#pragma once
// One pooled copy: the scene object, whether it is in the pool, and the
// delayed-return routine last scheduled for it.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class PoolElement {
 public:
  explicit PoolElement(engine::GameObject* instance) : Instanse(instance) {}

  // Marks the copy taken and hands it out.
  engine::GameObject* GetInstance() {
    IsFree = false;
    return Instanse.Get();
  }
  void ReturnInstance() { IsFree = true; }

  engine::Ref<engine::GameObject> Instanse;  // spelled as the content and tools know it
  bool IsFree = true;
  engine::Coroutine Coroutine;
};
