#include "engine/core/Object.h"

namespace engine {

namespace {
int g_nextInstanceId = 1;
}

Object::Object() : _instanceId(g_nextInstanceId++), _life(std::make_shared<ObjectLife>()) {
  _life->object = this;
}

Object::~Object() { _life->object = nullptr; }

}  // namespace engine
