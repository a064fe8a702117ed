/*
 * Keeps the SDK's state in one file-wide struct: Initialize queues a callback and marks the work
 * pending, and Pump turns pending into initialised and runs the queue.
 */
#include "engine/platform/SocialSdk.h"

#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct SdkState {
  bool initialized = false;
  bool pending = false;
  int initializations = 0;
  int activations = 0;
  std::vector<std::function<void()>> callbacks;
};
SdkState g_sdk;
}  // namespace

bool SocialSdk::IsInitialized() { return g_sdk.initialized; }

void SocialSdk::Initialize(std::function<void()> onComplete) {
  if (onComplete) g_sdk.callbacks.push_back(std::move(onComplete));
  // Once initialised there is no completion to wait for, so the callback runs before this call
  // returns.
  if (g_sdk.initialized) {
    Pump();
    return;
  }
  if (g_sdk.pending) return;
  g_sdk.pending = true;
  ++g_sdk.initializations;
  Log::Info("social SDK: initialising");
}

void SocialSdk::Pump() {
  if (g_sdk.pending) {
    g_sdk.pending = false;
    g_sdk.initialized = true;
    Log::Info("social SDK: initialised");
  }
  if (!g_sdk.initialized) return;
  // A callback may ask for more; those run on the next pump.
  std::vector<std::function<void()>> due;
  // Swapping empties the shared list first, so a callback that calls Initialize cannot grow the
  // vector being walked.
  due.swap(g_sdk.callbacks);
  for (auto& callback : due) callback();
}

void SocialSdk::ActivateApp() {
  ++g_sdk.activations;
  Log::Info("social SDK: app activated");
}

int SocialSdk::Initializations() { return g_sdk.initializations; }
int SocialSdk::Activations() { return g_sdk.activations; }
void SocialSdk::Reset() { g_sdk = SdkState{}; }

}  // namespace engine
