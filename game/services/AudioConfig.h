#pragma once
// The sounds of the game: the menu, fight and victory music and one clip per
// game event. Clips are named by content path ("audio/sfx/coin_small.wav")
// and loaded on first use; an entry left empty plays nothing, and the content
// check refuses one that names a file the build did not make.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/audio/AudioClip.h"

class AudioConfig : public engine::Asset {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;

  void Fields(engine::Archive& a) override;

  Clip MenuMusicClip() const { return Load(_menuMusicClip); }
  // Every fight clip that loads, in the authored order.
  std::vector<Clip> FightMusicsClips() const;
  // The clips of the paths that name one, in order.
  static std::vector<Clip> LoadClips(const std::vector<std::string>& paths);
  Clip VictoryMusicClip() const { return Load(_victoryMusicClip); }
  // UI Clips
  Clip ClickClip() const { return Load(_clickClip); }
  Clip ClickBackClip() const { return Load(_clickBackClip); }
  Clip BigBuy() const { return Load(_bigBuyClip); }
  Clip Knock() const { return Load(_knockClip); }
  Clip Chest() const { return Load(_chestClip); }
  Clip Bonus() const { return Load(_bonusClip); }
  // Hero Clips
  Clip FootstepClip() const { return Load(_footstepClip); }
  Clip DamageTakenClip() const { return Load(_damageTakenClip); }
  // Coins
  Clip SmallCoinClip() const { return Load(_smallCoinClip); }
  Clip MediumCoinClip() const { return Load(_mediumCoinClip); }
  Clip LargeCoinClip() const { return Load(_largeCoinClip); }
  Clip ExtraCoinClip() const { return Load(_extraCoinClip); }
  // Xp
  Clip SmallXpClip() const { return Load(_smallXpClip); }
  Clip MediumXpClip() const { return Load(_mediumXpClip); }
  Clip LargeXpClip() const { return Load(_largeXpClip); }
  // Other collectable
  Clip FirstAidSmall() const { return Load(_firstAidSmallClip); }
  Clip MagnetClip() const { return Load(_magnetClip); }
  // Weapons
  std::vector<Clip> HitClips() const;
  Clip SwordClip() const { return Load(_swordClip); }
  Clip MagicStickClip() const { return Load(_magicStickClip); }
  Clip SpearClip() const { return Load(_spearClip); }
  Clip BoomerangClip() const { return Load(_boomerangClip); }
  Clip SawClip() const { return Load(_sawClip); }
  Clip FireballClip() const { return Load(_fireballClip); }
  Clip DeathAuraClip() const { return Load(_deathAuraClip); }
  Clip MolotovKocktailClip() const { return Load(_molotovKocktailClip); }
  Clip TeslaRingClip() const { return Load(_teslaRingClip); }
  Clip RevolverClip() const { return Load(_revolverClip); }
  Clip IceSpearClip() const { return Load(_iceSpearClip); }
  Clip ArrowClip() const { return Load(_arrowClip); }

 private:
  // The clip of a path, or null for an empty or missing one.
  static Clip Load(const std::string& path);

  std::string _menuMusicClip;
  std::vector<std::string> _fightMusicClips;
  std::string _victoryMusicClip;
  std::string _clickClip;
  std::string _clickBackClip;
  std::string _bigBuyClip;
  std::string _knockClip;
  std::string _chestClip;
  std::string _bonusClip;
  std::string _footstepClip;
  std::string _damageTakenClip;
  std::string _smallCoinClip;
  std::string _mediumCoinClip;
  std::string _largeCoinClip;
  std::string _extraCoinClip;
  std::string _smallXpClip;
  std::string _mediumXpClip;
  std::string _largeXpClip;
  std::string _firstAidSmallClip;
  std::string _magnetClip;
  std::vector<std::string> _hitClips;
  std::string _swordClip;
  std::string _magicStickClip;
  std::string _spearClip;
  std::string _boomerangClip;
  std::string _sawClip;
  std::string _fireballClip;
  std::string _deathAuraClip;
  std::string _molotovKocktailClip;
  std::string _teslaRingClip;
  std::string _revolverClip;
  std::string _iceSpearClip;
  std::string _arrowClip;
};
