#pragma once
// The game's one audio service, made at start-up from its template and kept
// across scene loads: the menu, fight and victory music, one cue per game
// event on five sources (music, interface, hero, coins, weapons), and the
// music and effects switches of the settings panels. A switch that is off
// holds its mixer parameter ("Music Volume", "Effects Volume") at -80 dB; on,
// the parameter is cleared so the mixer's authored level applies. The
// switches are not saved: every launch starts with both on.
//
// Music and the damage-taken throttle wait in game time, so they stand still
// while the run is frozen (a clip already sounding plays on).

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/services/AudioConfig.h"

class AudioManager : public engine::Component {
 public:
  static constexpr const char* kMusicVolume = "Music Volume";
  static constexpr const char* kEffectsVolume = "Effects Volume";

  void Fields(engine::Archive& a) override;
  void Awake() override;

  bool IsMusicOn() const { return _isMusicOn; }
  void SetIsMusicOn(bool on);
  bool IsEffectsOn() const { return _isEffectsOn; }
  void SetIsEffectsOn(bool on);
  engine::Event<bool> MusicStateChanged;
  engine::Event<bool> EffectsStateChanged;

  // Stop the music routine last started (what sounds goes on), then start
  // the menu or the fight music routine.
  void PlayMenuMusic();
  void PlayFightMusic();
  // The same with an arena's own fight clips; an empty list plays the configuration's.
  void PlayFightMusic(std::vector<AudioConfig::Clip> clips);
  // Stops the music at once and plays the victory clip once.
  void PlayVitoryMusic();

  // At most one damage-taken cue sounds at a time; calls meanwhile are dropped.
  void PlayDamageTaken();
  // The hero source's own clip, looping while the hero walks.
  void PlayFootsteps();
  void StopFootsteps();
  // amount random hit clips at once, each at 1/amount of the weapon source's
  // volume, so a volley is as loud as one hit.
  void PlayHit(int amount);

  void PlayClick();
  void PlayClickBack();
  void PlayBigBuy();
  void PlayKnock();
  void PlayChest();
  void PlayBonus();
  void PlaySmallCoin();
  void PlayMediumCoin();
  void PlayLargeCoin();
  void PlayExtraCoin();
  void PlaySmallXp();
  void PlayMediumXp();
  void PlayLargeXp();
  void PlayFirstAid();
  void PlayMagnet();
  void PlaySword();
  void PlayMagicStick();
  void PlaySpear();
  void PlayBoomerang();
  void PlaySaw();
  void PlayFireball();
  void PlayDeathAura();
  void PlayMolotovKocktail();
  void PlayTeslaRing();
  void PlayRevolver();
  void PlayIceSpear();
  void PlayArrow();

  // The mixer the switches act on: the template's, or the engine's default.
  engine::AudioMixer* Mixer() const;
  const AudioConfig* Config() const { return _config.Get(); }
  engine::AudioSource* MusicSource() const { return _musicSource.Get(); }
  engine::AudioSource* WeaponSource() const { return _weaponSource.Get(); }

 private:
  engine::Routine MenuMusic();
  engine::Routine FightMusic(std::vector<AudioConfig::Clip> clips);
  engine::Routine DamageTaken(AudioConfig::Clip clip);
  void StartMusic(engine::Routine routine);
  // Puts the track on the music source; the track it leaves is released, so
  // that only the music that plays stays decoded.
  void ChangeMusicClip(engine::AudioSource* source, const AudioConfig::Clip& clip);
  void Apply(const char* parameter, bool on);
  static void OneShot(engine::AudioSource* source, const AudioConfig::Clip& clip);

  engine::AssetRef<engine::AudioMixer> _mixer;
  engine::Ref<engine::AudioSource> _musicSource;
  engine::Ref<engine::AudioSource> _uiSource;
  engine::Ref<engine::AudioSource> _heroSource;
  engine::Ref<engine::AudioSource> _coinsSource;
  engine::Ref<engine::AudioSource> _weaponSource;
  engine::AssetRef<AudioConfig> _config;
  bool _isMusicOn = true;
  bool _isEffectsOn = true;
  bool _canPlayDamageTaken = true;
  engine::Coroutine _musicCoroutine;
  bool _musicStarted = false;  // a music routine was started at least once
};
