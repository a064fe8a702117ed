/*
 * Holds a small record of switches, pushes it to the engine's shake and flash settings and saves
 * it on change. The setters share Set, which picks the field by member pointer, then applies,
 * saves and notifies in that order, so listeners find the new value in force.
 */
#include "game/services/PlayerOptions.h"

#include "engine/core/Log.h"
#include "engine/platform/SaveStore.h"
#include "engine/render/FollowCameraNoise.h"
#include "engine/render/Material.h"

namespace {
std::shared_ptr<PlayerOptions>& Installed() {
  static std::shared_ptr<PlayerOptions> options;
  return options;
}
}  // namespace

void PlayerOptions::Record::Fields(engine::Archive& a) {
  a.Field("DamageNumbers", DamageNumbers);
  a.Field("ScreenShake", ScreenShake);
  a.Field("ReducedFlashes", ReducedFlashes);
}

PlayerOptions& PlayerOptions::Current() {
  static PlayerOptions defaults;
  return Installed() ? *Installed() : defaults;
}

void PlayerOptions::SetCurrent(std::shared_ptr<PlayerOptions> options) {
  Installed() = std::move(options);
  // Going through Current makes a null install apply the fallback instance's values.
  Current().Apply();
}

void PlayerOptions::Init(std::shared_ptr<engine::SaveStore> store) {
  _store = std::move(store);
  _record = Record{};
  if (_store && _store->Exists(kSettingsKey)) {
    // Read into a separate record, so a load that fails partway leaves the defaults untouched.
    Record loaded;
    if (_store->Load(kSettingsKey, loaded) == engine::SaveLoadStatus::Loaded) _record = loaded;
  }
  Apply();
}

void PlayerOptions::Apply() const {
  engine::FollowCameraNoise::SetGlobalAmplitudeScale(_record.ScreenShake ? 1.0f : 0.0f);
  engine::Material::SetFlashStrength(_record.ReducedFlashes ? kReducedFlashStrength : 1.0f);
}

void PlayerOptions::Set(bool Record::*field, bool on) {
  if (_record.*field == on) return;
  _record.*field = on;
  Apply();
  // A failed save is only logged: the value stays and OnChanged is still raised.
  if (_store && !_store->Save(kSettingsKey, _record)) {
    engine::Log::Error("the player's options could not be saved; they hold for this session");
  }
  OnChanged.Invoke();
}

void PlayerOptions::SetDamageNumbers(bool on) { Set(&Record::DamageNumbers, on); }
void PlayerOptions::SetScreenShake(bool on) { Set(&Record::ScreenShake, on); }
void PlayerOptions::SetReducedFlashes(bool on) { Set(&Record::ReducedFlashes, on); }
