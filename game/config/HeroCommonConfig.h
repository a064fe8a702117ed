#pragma once
// What every hero shares: the effect shown at each change of the hero's
// level (unset: nothing is shown).

#include "engine/assets/Asset.h"
#include "engine/assets/Template.h"

class HeroCommonConfig : public engine::Asset {
 public:
  void Fields(engine::Archive& a) override { a.Field("_levelUpEffectPrefab", _levelUpEffectPrefab); }
  const engine::AssetRef<engine::Template>& LevelUpEffectPrefab() const { return _levelUpEffectPrefab; }

 private:
  engine::AssetRef<engine::Template> _levelUpEffectPrefab;
};
