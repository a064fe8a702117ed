/*
 * Stores one drop line, its conditional chance ranged from 0 to 1.
 */
#include "game/config/DropElement.h"

void DropElement::Fields(engine::Archive& a) {
  a.Field("_collectableType", _collectableType);
  a.Field("_probability", _probability).Range(0, 1);
}
