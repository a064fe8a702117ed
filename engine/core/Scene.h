#pragma once
// A loaded (or loading) scene: its name, path and build index, and its root
// objects in order. The engine owns the objects; a scene only lists its roots.
// Objects of a scene that is still loading are not active in the hierarchy.

#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

class Scene {
 public:
  Scene(std::string name, std::string path, int buildIndex)
      : _name(std::move(name)), _path(std::move(path)), _buildIndex(buildIndex) {}

  const std::string& GetName() const { return _name; }
  const std::string& GetPath() const { return _path; }
  int GetBuildIndex() const { return _buildIndex; }
  bool IsLoaded() const { return _loaded; }
  int Handle() const { return _handle; }
  // Root objects in sibling order.
  const std::vector<GameObject*>& GetRootGameObjects() const;

  // Removing a root leaves a hole that is closed on the next read, so that
  // thousands of objects can leave a scene in one frame at a constant cost each.
  void AddRoot(GameObject* go);
  void RemoveRoot(GameObject* go);
  void InsertRoot(GameObject* go, int index);
  int RootIndex(const GameObject* go) const;

 private:
  friend class Engine;
  friend class SceneManager;
  friend class GameObject;
  friend class Transform;
  friend class ContentReader;
  std::string _name;
  std::string _path;
  int _buildIndex;
  bool _loaded = false;
  int _handle = 0;
  void Compact() const;
  mutable std::vector<GameObject*> _roots;
  mutable size_t _holes = 0;
};

}  // namespace engine
