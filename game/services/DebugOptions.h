#pragma once
// The testers' cheats, listed by the debug panel under "Utilities": more gold
// and a jump to the second arena. Both reach the progress through
// Debugger::Instance(); without a Debugger they say so in the log and do
// nothing.

#include <memory>

class DebugOptions {
 public:
  static constexpr const char* kCategory = "Utilities";

  // The single options object, once registered.
  static DebugOptions* Current() { return s_current.get(); }
  // Makes the options object and registers it with the debug panel (the
  // application calls it once the first scene has loaded).
  static void Register();

  // 100 more gold for the current player, shown by the gold display at once;
  // not saved (the next save takes it along).
  void AddCurrency();
  // The current player's arena progress becomes 1 (the second arena), saved.
  void UpgradeArenaLevel();

 private:
  static inline std::unique_ptr<DebugOptions> s_current;
};
