#pragma once
// A template: an object tree read from a content file, kept outside every
// scene and copied into scenes with Instantiate. Its objects are never active
// in the hierarchy, so they receive no lifecycle calls.
//
// File form: { "$type": "Template", "root": { <object> } }
// Object form (templates and scenes alike):
//   { "name": "Hero", "active": true, "layer": "Character" (or 6),
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//     "components": [ { "$type": "Player", <fields> } ],
//     "children": [ <object>, ... ] }
//   or { "template": "templates/hero.json", <name/active/layer/placement overrides> }
// References to objects of the same file are hierarchy paths: in a template
// they start below the root ("Visual/Body"; "." is the root itself), in a
// scene they start with a root object's name ("Canvas/LoadingBar").

#include <memory>

#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"

namespace engine {

class Template final : public Asset {
 public:
  ~Template() override;
  GameObject* Root() const { return _root; }
  template <class T>
  T* Get() const {
    return _root ? _root->GetComponent<T>() : nullptr;
  }
  // Takes ownership of a template object tree (made by the loader or a test).
  void SetRoot(GameObject* root);

 private:
  GameObject* _root = nullptr;
  ObjectHandle _rootHandle;  // checked without touching the root, which may be gone
};

}  // namespace engine
