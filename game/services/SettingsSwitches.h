#pragma once
// The sound, music and vibration switches that both the menu's settings and
// the pause screen show: each switch is a button whose image reads the
// application-wide state (_turnedOnSprite or _turnedOffSprite). The owning
// screen lists the fields with its own (Fields), hands over the services and
// its click handlers (Wire), and calls the Flip operations from them. None of
// the three is saved: every launch starts with all of them on.

#include <functional>
#include <string>

#include "engine/core/Archive.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class AudioManager;
class VibrationManager;

class SettingsSwitches {
 public:
  // _soundsImage, _musicImage, _hapticImage, the two sprites and the three
  // buttons, under those names.
  void Fields(engine::Archive& a);
  void SetServices(AudioManager* audio, VibrationManager* vibration);
  AudioManager* Audio() const { return _audioManager; }
  VibrationManager* Vibration() const { return _vibrationManager; }

  // Each button's click calls its handler; Unwire removes them again.
  void Wire(std::function<void()> sounds, std::function<void()> music, std::function<void()> haptic);
  void Unwire();

  // Every image from the services' state.
  void Refresh();
  // Each flips its state and updates its image; Flip returns the new state.
  // The haptics flip raises the manager's EnabledChanged.
  bool FlipSounds();
  bool FlipMusic();
  bool FlipHaptic();
  // Gives the image the on or off sprite and returns that sprite.
  const std::string& SetState(engine::Image* image, bool state) const;

  engine::Image* SoundsImage() const { return _soundsImage.Get(); }
  engine::Image* MusicImage() const { return _musicImage.Get(); }
  engine::Image* HapticImage() const { return _hapticImage.Get(); }
  engine::Button* SoundsButton() const { return _soundsButton.Get(); }
  engine::Button* MusicButton() const { return _musicButton.Get(); }
  engine::Button* HapticButton() const { return _hapticButton.Get(); }
  const std::string& TurnedOnSprite() const { return _turnedOnSprite; }
  const std::string& TurnedOffSprite() const { return _turnedOffSprite; }

 private:
  AudioManager* _audioManager = nullptr;
  VibrationManager* _vibrationManager = nullptr;
  engine::Ref<engine::Image> _soundsImage;
  engine::Ref<engine::Image> _musicImage;
  engine::Ref<engine::Image> _hapticImage;
  std::string _turnedOffSprite;
  std::string _turnedOnSprite;
  engine::Ref<engine::Button> _soundsButton;
  engine::Ref<engine::Button> _musicButton;
  engine::Ref<engine::Button> _hapticButton;
  engine::EventToken _tokens[3];
};
