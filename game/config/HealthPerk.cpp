/*
 * Refuses the three queries a health reward has no answer for; the exception text names the call
 * made.
 */
#include "game/config/HealthPerk.h"

#include "game/config/NotImplementedError.h"

uint16_t HealthPerk::Id() const { throw NotImplementedError("HealthPerk.Id"); }
int32_t HealthPerk::UnlockLevel() const { throw NotImplementedError("HealthPerk.UnlockLevel"); }
float HealthPerk::WeightChance() const { throw NotImplementedError("HealthPerk.WeightChance"); }
