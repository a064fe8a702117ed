/*
 * Tells the engine's type registry about the service types, pairing each C++ class with a string
 * name. Component classes go through RegisterComponent and configuration classes through
 * RegisterAsset.
 */
#include "game/services/ServicesRegistration.h"

#include "engine/core/TypeRegistry.h"
#include "game/services/AudioConfig.h"
#include "game/services/AudioManager.h"
#include "game/services/Debugger.h"
#include "game/services/HitSoundManager.h"
#include "game/services/SocialSdkAnalytics.h"
#include "game/services/UIPlayerOptions.h"
#include "game/services/VibrationConfiguration.h"
#include "game/services/VibrationManager.h"

void RegisterServicesTypes() {
  auto& r = engine::TypeRegistry::Instance();
  r.RegisterComponent<AudioManager>("AudioManager");
  r.RegisterComponent<VibrationManager>("VibrationManager");
  r.RegisterComponent<SocialSdkAnalytics>("SocialSdkAnalytics");
  r.RegisterComponent<HitSoundManager>("HitSoundManager");
  r.RegisterComponent<Debugger>("Debugger");
  r.RegisterComponent<UIPlayerOptions>("UIPlayerOptions");
  // VibrationConfiguration derives from engine::Asset rather than engine::Component, so it needs
  // this call and not the one above.
  r.RegisterAsset<AudioConfig>("AudioConfig");
  r.RegisterAsset<VibrationConfiguration>("VibrationConfiguration");
}
