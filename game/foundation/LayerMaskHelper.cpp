/*
 * Turns the LayerEnum entries into name and number pairs and hands the list to the asset database.
 */
#include "engine/assets/AssetDatabase.h"
#include "game/foundation/LayerEnum.h"

void LayerMaskHelper::RegisterLayerNames() {
  std::vector<std::pair<std::string, int>> names;
  for (auto& [value, name] : engine::EnumNames<LayerEnum>::Get()) names.emplace_back(name, static_cast<int>(value));
  engine::AssetDatabase::SetLayerNames(std::move(names));
}
