// The vibration strategies over a recording haptics device: which strategy a
// platform and its device's capabilities get, what each strategy asks of the
// device per strength with the default parameters, and the switch.

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/platform/HapticsDevice.h"
#include "engine/platform/SdlRumbleHaptics.h"
#include "game/services/VibrationManager.h"
#include "support/EngineFixture.h"

namespace {

using Kind = engine::IHapticsDevice::Kind;

// Keeps every call that reached it.
class RecordingDevice final : public engine::IHapticsDevice {
 public:
  // One record serves both kinds of call. The continuous flag tells which fields count: intensity,
  // sharpness and seconds when true, milliseconds and amplitude when false; the others stay zero.
  struct Call {
    bool continuous = false;
    float intensity = 0, sharpness = 0, seconds = 0;
    int64_t milliseconds = 0;
    int amplitude = 0;
  };

  // The two flags are both bool, so swapping them at a call compiles silently: amplitude control
  // comes first, haptics support second.
  RecordingDevice(Kind kind, bool amplitude, bool haptics) : _kind(kind), _amplitude(amplitude), _haptics(haptics) {}
  Kind GetKind() const override { return _kind; }
  bool HasAmplitudeControl() const override { return _amplitude; }
  bool SupportsHaptics() const override { return _haptics; }
  void PlayContinuous(float intensity, float sharpness, float seconds) override {
    // The braces fill Call in the order of its fields, so reordering the struct would change what
    // is recorded here and in Vibrate.
    calls.push_back({true, intensity, sharpness, seconds, 0, 0});
  }
  void Vibrate(int64_t milliseconds, int amplitude) override { calls.push_back({false, 0, 0, 0, milliseconds, amplitude}); }

  std::vector<Call> calls;

 private:
  Kind _kind;
  bool _amplitude, _haptics;
};

// Names the concrete State classes for comparison; Base stands for a plain State.
enum class Strategy { Base, Haptic, Android, IOS };

// Tells the strategy by its runtime type. Whatever matches none of the three casts, a null pointer
// included, counts as Base.
Strategy StrategyOf(const VibrationManager::State* s) {
  if (dynamic_cast<const VibrationManager::HapticState*>(s)) return Strategy::Haptic;
  if (dynamic_cast<const VibrationManager::AndroidState*>(s)) return Strategy::Android;
  if (dynamic_cast<const VibrationManager::IOSState*>(s)) return Strategy::IOS;
  return Strategy::Base;
}

TEST(VibrationStrategyTest, ThePlatformAndItsDeviceChooseTheStrategy) {
  struct Case {
    Kind kind;
    bool amplitude, haptics;
    Strategy expected;
  };
  // For Android and iPhone, the first case sets only the capability that earns the Haptic strategy
  // and the second sets only the other one. Android is judged by amplitude control and iPhone by
  // haptics support, so reading the wrong flag fails both cases.
  const Case cases[] = {
      {Kind::Android, true, false, Strategy::Haptic},  {Kind::Android, false, true, Strategy::Android},
      {Kind::IPhone, false, true, Strategy::Haptic},   {Kind::IPhone, true, false, Strategy::IOS},
      {Kind::Desktop, false, true, Strategy::Haptic},  {Kind::Desktop, false, false, Strategy::Base},
  };
  auto config = std::make_shared<VibrationConfiguration>();
  for (const Case& c : cases) {
    RecordingDevice device(c.kind, c.amplitude, c.haptics);
    auto state = VibrationManager::ChooseState(config, device);
    EXPECT_EQ(StrategyOf(state.get()), c.expected)
        << "kind " << static_cast<int>(c.kind) << ", amplitude " << c.amplitude << ", haptics " << c.haptics;
  }
}

TEST(VibrationStrategyTest, EachStrategyPlaysTheConfiguredParametersOfEachStrength) {
  auto config = std::make_shared<VibrationConfiguration>();
  {
    // The device is declared before the state that calls into it, so it is destroyed after it.
    RecordingDevice device(Kind::IPhone, false, true);
    auto state = VibrationManager::ChooseState(config, device);
    state->VibrateLow();
    state->VibrateMedium();
    state->VibrateHigh();
    ASSERT_EQ(device.calls.size(), 3u);
    // The default sharpness equals the intensity at each strength, so one array checks both. The
    // length is 0.1 seconds throughout.
    const float intensity[] = {0.1f, 0.5f, 1.0f};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(device.calls[i].continuous);
      EXPECT_FLOAT_EQ(device.calls[i].intensity, intensity[i]);
      EXPECT_FLOAT_EQ(device.calls[i].sharpness, intensity[i]);
      EXPECT_FLOAT_EQ(device.calls[i].seconds, 0.1f);
    }
  }
  {
    // Without amplitude control the Android strategy uses timed vibrations instead. The length
    // stays at 100 ms and only the amplitude rises, from 64 to 128 to 255; it is passed on even
    // though the device reports no control over it.
    RecordingDevice device(Kind::Android, false, false);
    auto state = VibrationManager::ChooseState(config, device);
    state->VibrateLow();
    state->VibrateMedium();
    state->VibrateHigh();
    ASSERT_EQ(device.calls.size(), 3u);
    const int amplitude[] = {64, 128, 255};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_FALSE(device.calls[i].continuous);
      EXPECT_EQ(device.calls[i].milliseconds, 100);
      EXPECT_EQ(device.calls[i].amplitude, amplitude[i]);
    }
  }
  // With no capabilities the iPhone gets its own strategy and the desktop the base one, and
  // neither may call the device.
  for (Kind kind : {Kind::IPhone, Kind::Desktop}) {
    RecordingDevice device(kind, false, false);
    auto state = VibrationManager::ChooseState(config, device);
    state->VibrateLow();
    state->VibrateHigh();
    EXPECT_TRUE(device.calls.empty());
  }
}

class VibrationManagerTest : public test::EngineFixture {};

TEST_F(VibrationManagerTest, TheSwitchKeepsEveryStrengthFromTheDeviceAndSpeaksOnlyOnChange) {
  RecordingDevice device(Kind::Desktop, true, true);
  // Made current before the manager exists, so the strategy the manager has right after being
  // added is already the one for this device.
  engine::HapticsDevice::SetCurrent(&device);
  auto* manager = engine::GameObject::Create("Haptics")->AddComponent<VibrationManager>();
  EXPECT_EQ(StrategyOf(manager->GetState()), Strategy::Haptic);
  std::vector<bool> changes;
  manager->EnabledChanged.Add([&](bool on) { changes.push_back(on); });
  // The manager starts enabled, so this call changes nothing and must not be announced. Of the
  // four SetEnabled calls only the second and the last are.
  manager->SetEnabled(true);
  manager->SetEnabled(false);
  manager->SetEnabled(false);
  manager->VibrateLow();
  manager->VibrateMedium();
  manager->VibrateHigh();
  EXPECT_TRUE(device.calls.empty());
  manager->SetEnabled(true);
  manager->VibrateHigh();
  // The device is a local variable, so the global pointer to it is cleared before it goes out of
  // scope, and ahead of the ASSERT below, which would leave the test early on failure.
  engine::HapticsDevice::SetCurrent(nullptr);
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
  // Only the call after switching back on arrives: the three made while disabled were dropped, not
  // queued.
  ASSERT_EQ(device.calls.size(), 1u);
  EXPECT_FLOAT_EQ(device.calls[0].intensity, 1.0f);
}

TEST(SdlRumbleHapticsTest, SharpnessSharesTheStrengthWithTheLightMotor) {
  using Motors = engine::SdlRumbleHaptics::Motors;
  struct Case {
    float intensity, sharpness;
    uint16_t low, high;
  };
  // The low motor gets intensity times 65535, and the high one gets that times sharpness. For 0.5
  // and 0.5 this is 32767.5 and 16383.75, rounded to 32768 and 16384. Inputs are held to 0 to 1,
  // so 2 and -1 act as 1 and 0.
  const Case cases[] = {{1, 1, 65535, 65535}, {1, 0, 65535, 0}, {0.5f, 0.5f, 32768, 16384}, {2, -1, 65535, 0}};
  for (const Case& c : cases) {
    const Motors m = engine::SdlRumbleHaptics::ContinuousMotors(c.intensity, c.sharpness);
    EXPECT_EQ(m.low, c.low) << c.intensity << "/" << c.sharpness;
    EXPECT_EQ(m.high, c.high) << c.intensity << "/" << c.sharpness;
  }
  // No gamepad and no game-controller subsystem: nothing fails.
  engine::SdlRumbleHaptics rumble;
  rumble.PlayContinuous(1, 1, 0.1f);
  rumble.Vibrate(100, 255);
}

}  // namespace
