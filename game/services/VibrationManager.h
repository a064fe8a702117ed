#pragma once
// The game's haptics service, made at start-up from its template and kept
// across scene loads: three strengths (low, medium, high) and the haptics
// switch of the settings panels, on at every launch and never saved. Each
// strength goes to a device strategy chosen on creation from the platform
// and what its haptics device offers (ChooseState); the strategy turns the
// strength into one call of the device with the configured parameters.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/platform/HapticsDevice.h"
#include "game/services/VibrationConfiguration.h"

class VibrationManager : public engine::Component {
 public:
  // A device strategy: turns a strength index (0 low, 1 medium, 2 high) into
  // one call of the device's haptics. The base does nothing.
  class State {
   public:
    explicit State(std::shared_ptr<VibrationConfiguration> config, engine::IHapticsDevice* device = nullptr)
        : _config(std::move(config)), _device(device) {}
    virtual ~State() = default;
    void VibrateLow() { Vibrate(0); }
    void VibrateMedium() { Vibrate(1); }
    void VibrateHigh() { Vibrate(2); }
    virtual void Vibrate(int index) {}

   protected:
    std::shared_ptr<VibrationConfiguration> _config;
    engine::IHapticsDevice* _device;
  };

  // A continuous haptic of the configured intensity, sharpness and duration.
  class HapticState : public State {
   public:
    using State::State;
    void Vibrate(int index) override;
  };

  // A plain vibration of the configured duration and amplitude.
  class AndroidState : public State {
   public:
    using State::State;
    void Vibrate(int index) override;
  };

  // An iPhone without a haptic engine: nothing vibrates.
  class IOSState : public State {
   public:
    using State::State;
  };

  // Android: HapticState with amplitude control, AndroidState without.
  // iPhone: HapticState with haptics support, IOSState without. Desktop:
  // HapticState when the device rumbles (a gamepad's motors), else the base.
  static std::unique_ptr<State> ChooseState(std::shared_ptr<VibrationConfiguration> config,
                                            engine::IHapticsDevice& device);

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
  const State* GetState() const { return _state.get(); }
  const std::shared_ptr<VibrationConfiguration>& Config() const { return _config.Shared(); }

 private:
  State* CurrentState();

  engine::AssetRef<VibrationConfiguration> _config;
  std::unique_ptr<State> _state;
  bool _enabled = true;
};
