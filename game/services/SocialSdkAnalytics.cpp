/*
 * Reports app activations to the social SDK through one shared path, InitializeSocialSdk, used
 * both by Setup and by each resume.
 */
#include "game/services/SocialSdkAnalytics.h"

#include "engine/core/Engine.h"
#include "engine/platform/SocialSdk.h"

void SocialSdkAnalytics::Setup() {
  if (!GetTransform()->GetParent()) engine::DontDestroyOnLoad(GetGameObject());
  InitializeSocialSdk();
}

void SocialSdkAnalytics::InitializeSocialSdk() {
  if (engine::SocialSdk::IsInitialized()) {
    engine::SocialSdk::ActivateApp();
  } else {
    engine::SocialSdk::Initialize([] { engine::SocialSdk::ActivateApp(); });
  }
}

void SocialSdkAnalytics::OnApplicationPause(bool paused) {
  // Only the return to the foreground counts; going to the background reports nothing.
  if (!paused) InitializeSocialSdk();
}
