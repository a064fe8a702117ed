/*
 * Fills one chest slot: the picture and name go to their widgets where those are linked, and the
 * record is stored in either case.
 */
#include "game/ui/run/ChestPerk.h"

void ChestPerk::Fields(engine::Archive& a) {
  a.Field("_icon", _icon);
  a.Field("_name", _name);
}

void ChestPerk::SetIcon(const std::string& sprite) {
  if (_icon) _icon->SetSprite(sprite);
}

void ChestPerk::SetName(const std::string& text) {
  if (_name) _name->SetText(text);
}

void ChestPerk::SetData(const std::string& icon, const std::string& name, const PerkCommonData& upgrade) {
  SetIcon(icon);
  SetName(name);
  _upgrade = upgrade;
}
