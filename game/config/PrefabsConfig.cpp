/*
 * Loads the pick-up templates and indexes the experience crystals by the size that each template's
 * root component reports. Validation builds that index through Init, then uses it to find sizes
 * without a template.
 */
#include "game/config/PrefabsConfig.h"

#include <string>

#include "game/config/IXPTypeSource.h"

void PrefabsConfig::Fields(engine::Archive& a) {
  a.Field("_xpCollectables", _xpCollectables);
  a.Field("_magnetCollectable", _magnetCollectable);
  a.Field("_chestCollectable", _chestCollectable);
  a.Field("_hpCollectable", _hpCollectable);
  a.Field("_currencyCollectable", _currencyCollectable);
}

// None stands for every unknown case: a null template, one without a root, or a root without a
// crystal component.
XPCrystalType PrefabsConfig::KindOf(const engine::Template* tpl) {
  if (!tpl || !tpl->Root()) return XPCrystalType::None;
  const IXPTypeSource* crystal = tpl->Root()->GetComponent<IXPTypeSource>();
  return crystal ? crystal->XPType() : XPCrystalType::None;
}

void PrefabsConfig::Init() {
  // Starting from an empty map keeps a repeated call from leaving sizes of an earlier list behind.
  _xpCollectablesDic = {};
  for (const TemplateRef& tpl : _xpCollectables) {
    const XPCrystalType kind = KindOf(tpl.Get());
    // When two templates report the same size, the later one in the list replaces the earlier.
    if (kind != XPCrystalType::None) _xpCollectablesDic[kind] = tpl;
  }
}

void PrefabsConfig::OnValidate(engine::AssetContext& context) {
  // Must come first, since the size check below reads the map built here.
  Init();
  // Placeholder templates carry no crystal yet; they are named, and the sizes
  // are then only checked once every listed template says its size.
  bool allKnown = true;
  for (size_t i = 0; i < _xpCollectables.size(); ++i) {
    const std::string field = "_xpCollectables[" + std::to_string(i) + "]";
    if (!_xpCollectables[i]) {
      context.Error(field, "an experience crystal template is needed here");
      allKnown = false;
    } else if (KindOf(_xpCollectables[i].Get()) == XPCrystalType::None) {
      context.Warning(field, "\"" + _xpCollectables[i].Path() +
                                 "\" carries no experience crystal, so its size is unknown");
      allKnown = false;
    }
  }
  if (_xpCollectables.empty()) context.Error("_xpCollectables", "needs a crystal template of each size");
  if (allKnown && !_xpCollectables.empty()) {
    // The run pre-fills a pool of every size, and enemies drop any of them.
    for (auto [kind, name] : engine::EnumNames<XPCrystalType>::Get()) {
      // Two templates of one size pass the entry checks above, yet fill only one key, so each size
      // left without a template is named here.
      if (kind != XPCrystalType::None && !_xpCollectablesDic.count(kind))
        context.Error("_xpCollectables", std::string("no template for the crystal size ") + name);
    }
  }
  const std::pair<const char*, const TemplateRef*> singles[] = {
      {"_magnetCollectable", &_magnetCollectable},
      {"_chestCollectable", &_chestCollectable},
      {"_hpCollectable", &_hpCollectable},
      {"_currencyCollectable", &_currencyCollectable}};
  // These four are only checked for being set; what their templates carry is not examined.
  for (auto& [field, ref] : singles) {
    if (!*ref) context.Error(field, "a pick-up template is needed here");
  }
}
