/*
 * Refuses the three queries a gold reward has no answer for, each exception naming its call.
 */
#include "game/config/GoldPerk.h"

#include "game/config/NotImplementedError.h"

uint16_t GoldPerk::Id() const { throw NotImplementedError("GoldPerk.Id"); }
int32_t GoldPerk::UnlockLevel() const { throw NotImplementedError("GoldPerk.UnlockLevel"); }
float GoldPerk::WeightChance() const { throw NotImplementedError("GoldPerk.WeightChance"); }
