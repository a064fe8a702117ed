#pragma once
// The game's haptics service, made at start-up from its template and kept
// across scene loads: three strengths (low, medium, high) and the haptics
// switch of the settings panels, on at every launch and never saved. Each
// strength goes to a device strategy chosen on creation; on a desktop that
// is the base strategy, which does nothing, so calls are safe everywhere.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/services/VibrationConfiguration.h"

class VibrationManager : public engine::Component {
 public:
  // A device strategy: turns a strength index (0 low, 1 medium, 2 high) into
  // one call of the device's haptics. The base does nothing.
  class State {
   public:
    explicit State(std::shared_ptr<VibrationConfiguration> config) : _config(std::move(config)) {}
    virtual ~State() = default;
    void VibrateLow() { Vibrate(0); }
    void VibrateMedium() { Vibrate(1); }
    void VibrateHigh() { Vibrate(2); }
    virtual void Vibrate(int index) {}

   protected:
    std::shared_ptr<VibrationConfiguration> _config;
  };

  void Fields(engine::Archive& a) override;
  void Awake() override;

  bool Enabled() const { return _enabled; }
  // Raises EnabledChanged only when the value changes.
  void SetEnabled(bool enabled);
  engine::Event<bool> EnabledChanged;

  // Nothing reaches the device while the switch is off.
  void VibrateLow();
  void VibrateMedium();
  void VibrateHigh();

  // Replaces the device strategy (a device of another kind, or a test's recorder).
  void SetState(std::unique_ptr<State> state) { _state = std::move(state); }
  const std::shared_ptr<VibrationConfiguration>& Config() const { return _config.Shared(); }

 private:
  State* CurrentState();

  engine::AssetRef<VibrationConfiguration> _config;
  std::unique_ptr<State> _state;
  bool _enabled = true;
};
