#pragma once
// The social network's SDK as this build has it: a stand-in that keeps what
// a real SDK would be told. Initialisation completes asynchronously, as the
// real one does: Initialize records the request and its completion
// callback, and the completion comes with the next Pump (the platform pumps
// once per frame, before the frame's events). Asking again while one is
// pending adds the callback to it; nothing is initialised twice. Every app
// activation reported is counted and logged.

#include <functional>

namespace engine {

class SocialSdk {
 public:
  static bool IsInitialized();
  static void Initialize(std::function<void()> onComplete);
  static void ActivateApp();
  // Completes a pending initialisation and runs its callbacks.
  static void Pump();

  static int Initializations();
  static int Activations();
  // Forgets everything (tests).
  static void Reset();
};

}  // namespace engine
