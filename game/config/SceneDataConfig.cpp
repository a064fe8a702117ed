#include "game/config/SceneDataConfig.h"

#include "engine/assets/AssetDatabase.h"

void SceneDataConfig::Fields(engine::Archive& a) {
  a.Field("_scene", _scene);
  a.Field("_island", _island);
}

void SceneDataConfig::OnValidate(engine::AssetContext& context) {
  if (_scene.empty()) {
    context.Error("_scene", "an arena needs its level scene");
    return;
  }
  // Level scenes are authored apart from the configuration, so a missing one
  // is worth saying but does not make this file wrong.
  engine::AssetDatabase* db = engine::AssetDatabase::Current();
  if (db && !db->Exists(_scene)) context.Warning("_scene", "no scene file \"" + _scene + "\" in the content folders");
}
