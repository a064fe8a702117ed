/*
 * Holds the shared weapon fields and a process-wide table from level class to firing function. The
 * weapons module fills the table through SetFiring; a level's FireCharge then reaches Fire, which
 * looks up its kind and passes itself and the charge on. Installation has to come before the first
 * shot of that kind.
 */
#include "game/config/BaseWeaponConfig.h"

#include <unordered_map>

#include "engine/core/Log.h"
#include "game/config/IdField.h"

namespace {
// A static inside the function is built on first use, so SetFiring works even when called during
// static initialisation of another source file.
std::unordered_map<std::type_index, BaseWeaponConfig::Firing>& Firings() {
  static std::unordered_map<std::type_index, BaseWeaponConfig::Firing> firings;
  return firings;
}
}  // namespace

void BaseWeaponConfig::Fields(engine::Archive& a) {
  IdField(a, "_id", _id);
  a.Field("_name", _name);
  a.Field("_description", _description);
  a.Field("_weaponIcon", _weaponIcon);
  a.Field("_weaponDamage", _weaponDamage).Min(0);
  a.Field("_weaponDamageMod", _weaponDamageMod);
  a.Field("_reloadTime", _reloadTime).Min(0);
  a.Field("_charges", _charges).Min(0);
  a.Field("_shotDelay", _shotDelay).Min(0);
  a.Field("_scaleMod", _scaleMod).Min(0.01f);
  a.Field("_knockbackChance", _knockbackChance).Range(0, 1);
  a.Field("_knockbackPower", _knockbackPower).Min(0);
  a.Field("_lifeTime", _lifeTime).Min(0.01f);
  a.Field("_projectileSpeed", _projectileSpeed).Min(0);
}

// Installing a kind a second time replaces its earlier firing.
void BaseWeaponConfig::SetFiring(std::type_index kind, Firing firing) { Firings()[kind] = std::move(firing); }

bool BaseWeaponConfig::HasFiring(std::type_index kind) { return Firings().count(kind) != 0; }

// The lookup matches the exact kind, so a derived level class does not fall back to the firing of
// its base.
void BaseWeaponConfig::Fire(std::type_index kind, ChargeInfo& info) {
  auto it = Firings().find(kind);
  // An empty function is caught along with a missing entry, because calling an empty std::function
  // throws.
  if (it == Firings().end() || !it->second) {
    engine::Log::Error("weapon level \"" + Path() + "\" cannot fire: no firing is installed for its kind");
    return;
  }
  it->second(*this, info);
}
