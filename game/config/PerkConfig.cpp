/*
 * Passes one perk level's fields to the archive; the owning set's ValidateLevels later overwrites
 * _id.
 */
#include "game/config/PerkConfig.h"

#include "game/config/IdField.h"

void PerkConfig::Fields(engine::Archive& a) {
  IdField(a, "_id", _id);
  a.Field("_name", _name);
  a.Field("_description", _description);
  a.Field("_icon", _icon);
  a.Field("_upgradeData", _upgradeData);
}
