#pragma once
// The templates of the pick-ups that enemies drop, and the lookup of
// experience crystals by size that Init builds from the crystal list (a later
// template of one size replaces an earlier one). Init runs when the asset is
// loaded, so the lookup is ready before a run reads it.

#include <map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Template.h"
#include "game/config/XPCrystalType.h"

class PrefabsConfig : public engine::Asset {
 public:
  using TemplateRef = engine::AssetRef<engine::Template>;

  void Fields(engine::Archive& a) override;
  void OnValidate(engine::AssetContext& context) override;

  void Init();

  const std::map<XPCrystalType, TemplateRef>& XpCollectables() const { return _xpCollectablesDic; }
  const TemplateRef& MagnetCollectable() const { return _magnetCollectable; }
  const TemplateRef& ChestCollectable() const { return _chestCollectable; }
  const TemplateRef& HpCollectable() const { return _hpCollectable; }
  const TemplateRef& CurrencyCollectable() const { return _currencyCollectable; }

  // The size of a crystal template, or None when its root carries no crystal.
  static XPCrystalType KindOf(const engine::Template* tpl);

 private:
  std::vector<TemplateRef> _xpCollectables;
  TemplateRef _magnetCollectable;
  TemplateRef _chestCollectable;
  TemplateRef _hpCollectable;
  TemplateRef _currencyCollectable;
  std::map<XPCrystalType, TemplateRef> _xpCollectablesDic;  // built by Init, not authored
};
