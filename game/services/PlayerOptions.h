#pragma once
// The player's comfort options, kept across launches in a record of their own
// under "Settings" in the keyed save store (the progress record's format is
// untouched): floating damage numbers on or off, screen shake on or off, and
// reduced flashes. Each setter takes effect at once (the engine's global
// shake scale and flash strength follow), saves the record and raises
// OnChanged. The music, effects and haptics switches are not among these:
// they stay unsaved, as the settings panels have them.
//
// One instance is installed at start-up (SetCurrent); before that, and in
// tests that install none, Current() is an unsaved one with the defaults.

#include <memory>

#include "engine/core/Archive.h"
#include "engine/core/Event.h"

namespace engine {
class SaveStore;
}

class PlayerOptions {
 public:
  static constexpr const char* kSettingsKey = "Settings";
  // The share of a hit flash's strength drawn with reduced flashes.
  static constexpr float kReducedFlashStrength = 0.3f;

  struct Record {
    static constexpr int kSaveFormat = 1;
    bool DamageNumbers = true;
    bool ScreenShake = true;
    bool ReducedFlashes = false;
    void Fields(engine::Archive& a);
  };

  static PlayerOptions& Current();
  // Installs the shared instance (null: back to the unsaved defaults) and
  // applies its values to the engine.
  static void SetCurrent(std::shared_ptr<PlayerOptions> options);

  // Reads the record from the store (defaults when it has none or it is
  // damaged; the store keeps a damaged one aside) and saves to it from now on.
  void Init(std::shared_ptr<engine::SaveStore> store);

  bool DamageNumbers() const { return _record.DamageNumbers; }
  bool ScreenShake() const { return _record.ScreenShake; }
  bool ReducedFlashes() const { return _record.ReducedFlashes; }
  void SetDamageNumbers(bool on);
  void SetScreenShake(bool on);
  void SetReducedFlashes(bool on);
  const Record& GetRecord() const { return _record; }

  engine::Event<> OnChanged;

  // Sets the engine's shake scale and flash strength from the values.
  void Apply() const;

 private:
  void Set(bool Record::*field, bool on);

  Record _record;
  std::shared_ptr<engine::SaveStore> _store;
};
