#pragma once
// Ties an arena to its level scene (a content path of a scene file, loaded by
// that path) and to the preview that the main menu shows for it.

#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/Template.h"

class SceneDataConfig : public engine::Asset {
 public:
  void Fields(engine::Archive& a) override;
  void OnValidate(engine::AssetContext& context) override;

  const std::string& Scene() const { return _scene; }
  const engine::AssetRef<engine::Template>& Island() const { return _island; }

 private:
  std::string _scene;
  engine::AssetRef<engine::Template> _island;
};
