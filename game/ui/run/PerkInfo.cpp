/*
 * Copies a record into the entry's linked widgets; the description goes to a plain member, so it
 * is kept whichever widgets are missing.
 */
#include "game/ui/run/PerkInfo.h"

void PerkInfo::Fields(engine::Archive& a) {
  a.Field("_icon", _icon);
  a.Field("_name", _name);
  a.Field("_level", _level);
  a.Field("_button", _button);
}

void PerkInfo::SetData(const PerkCommonData& perkData) {
  if (_icon) _icon->SetSprite(perkData.Icon());
  if (_name) _name->SetText(perkData.Name());
  if (_level) _level->SetText(std::to_string(perkData.Level()));
  _description = perkData.Description();
}
