#include "game/services/SocialSdkAnalytics.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {
bool g_initialized = false;
int g_activations = 0;

void Activate() {
  ++g_activations;
  engine::Log::Info("social SDK: app activated");
}
}  // namespace

bool SocialSdkAnalytics::IsInitialized() { return g_initialized; }
int SocialSdkAnalytics::Activations() { return g_activations; }

void SocialSdkAnalytics::Setup() {
  if (!GetTransform()->GetParent()) engine::DontDestroyOnLoad(GetGameObject());
  if (!g_initialized) {
    g_initialized = true;
    engine::Log::Info("social SDK: initialised");
  } else {
    Activate();
  }
}

void SocialSdkAnalytics::OnApplicationPause(bool paused) {
  if (!paused && g_initialized) Activate();
}
