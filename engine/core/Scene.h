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
  const std::vector<GameObject*>& GetRootGameObjects() const { return _roots; }

 private:
  friend class Engine;
  friend class SceneManager;
  friend class GameObject;
  friend class Transform;
  friend class AssetDatabase;
  std::string _name;
  std::string _path;
  int _buildIndex;
  bool _loaded = false;
  int _handle = 0;
  std::vector<GameObject*> _roots;
};

}  // namespace engine
