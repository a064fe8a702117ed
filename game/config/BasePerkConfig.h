#pragma once
// The base of perk level configurations; it has no fields of its own.

#include "engine/assets/Asset.h"

class BasePerkConfig : public engine::Asset {};
