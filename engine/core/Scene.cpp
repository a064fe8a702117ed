/*
 * Keeps a scene's roots in sibling order, with each root storing its own slot number so that
 * removal needs no search. Removal only nulls the slot and counts a hole; Compact closes the holes
 * and renumbers before anything reads or inserts by index.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void Scene::Compact() const {
  if (_holes == 0) return;
  size_t w = 0;
  for (size_t r = 0; r < _roots.size(); ++r) {
    if (GameObject* go = _roots[r]) {
      go->_rootIndex = static_cast<int32_t>(w);
      _roots[w++] = go;
    }
  }
  _roots.resize(w);
  _holes = 0;
}

const std::vector<GameObject*>& Scene::GetRootGameObjects() const {
  Compact();
  return _roots;
}

void Scene::AddRoot(GameObject* go) {
  go->_rootIndex = static_cast<int32_t>(_roots.size());
  _roots.push_back(go);
}

void Scene::RemoveRoot(GameObject* go) {
  const int32_t i = go->_rootIndex;
  if (i >= 0 && i < static_cast<int32_t>(_roots.size()) && _roots[i] == go) {
    _roots[i] = nullptr;
    ++_holes;
  }
  go->_rootIndex = -1;
}

void Scene::InsertRoot(GameObject* go, int index) {
  // Holes are closed first so that index counts live roots: in [A, hole, C], 1 means just before
  // C.
  Compact();
  index = std::clamp(index, 0, static_cast<int>(_roots.size()));
  _roots.insert(_roots.begin() + index, go);
  for (size_t i = 0; i < _roots.size(); ++i) _roots[i]->_rootIndex = static_cast<int32_t>(i);
}

int Scene::RootIndex(const GameObject* go) const {
  Compact();
  return go->_rootIndex;
}

}  // namespace engine
