/*
 * Binds the content path of each sound to a named archive field and turns paths into clips on
 * request. The accessors go through Load, which gives null for an empty path, and the list
 * versions drop whatever did not load. The class keeps only the paths, so each call asks for the
 * clip again and the caller's shared pointer is what holds it.
 */
#include "game/services/AudioConfig.h"

// The quoted names tie the members to the authored data, so renaming one means changing that data
// too.
void AudioConfig::Fields(engine::Archive& a) {
  a.Field("_menuMusicClip", _menuMusicClip).Clip();
  a.Field("_fightMusicClips", _fightMusicClips).Clip();
  a.Field("_victoryMusicClip", _victoryMusicClip).Clip();
  a.Field("_clickClip", _clickClip).Clip();
  a.Field("_clickBackClip", _clickBackClip).Clip();
  a.Field("_bigBuyClip", _bigBuyClip).Clip();
  a.Field("_knockClip", _knockClip).Clip();
  a.Field("_chestClip", _chestClip).Clip();
  a.Field("_bonusClip", _bonusClip).Clip();
  a.Field("_footstepClip", _footstepClip).Clip();
  a.Field("_damageTakenClip", _damageTakenClip).Clip();
  a.Field("_smallCoinClip", _smallCoinClip).Clip();
  a.Field("_mediumCoinClip", _mediumCoinClip).Clip();
  a.Field("_largeCoinClip", _largeCoinClip).Clip();
  a.Field("_extraCoinClip", _extraCoinClip).Clip();
  a.Field("_smallXpClip", _smallXpClip).Clip();
  a.Field("_mediumXpClip", _mediumXpClip).Clip();
  a.Field("_largeXpClip", _largeXpClip).Clip();
  a.Field("_firstAidSmallClip", _firstAidSmallClip).Clip();
  a.Field("_magnetClip", _magnetClip).Clip();
  a.Field("_hitClips", _hitClips).Clip();
  a.Field("_swordClip", _swordClip).Clip();
  a.Field("_magicStickClip", _magicStickClip).Clip();
  a.Field("_spearClip", _spearClip).Clip();
  a.Field("_boomerangClip", _boomerangClip).Clip();
  a.Field("_sawClip", _sawClip).Clip();
  a.Field("_fireballClip", _fireballClip).Clip();
  a.Field("_deathAuraClip", _deathAuraClip).Clip();
  a.Field("_molotovKocktailClip", _molotovKocktailClip).Clip();
  a.Field("_teslaRingClip", _teslaRingClip).Clip();
  a.Field("_revolverClip", _revolverClip).Clip();
  a.Field("_iceSpearClip", _iceSpearClip).Clip();
  a.Field("_arrowClip", _arrowClip).Clip();
}

AudioConfig::Clip AudioConfig::Load(const std::string& path) {
  return path.empty() ? nullptr : engine::AudioClip::FromFile(path);
}

std::vector<AudioConfig::Clip> AudioConfig::FightMusicsClips() const { return LoadClips(_fightMusicClips); }

std::vector<AudioConfig::Clip> AudioConfig::LoadClips(const std::vector<std::string>& paths) {
  std::vector<Clip> out;
  for (const auto& p : paths) {
    // Three paths with an empty second one give two clips, so an index in the result need not
    // match the index of its path.
    if (Clip c = Load(p)) out.push_back(std::move(c));
  }
  return out;
}

// AudioManager::PlayHit picks from this list without a null check, so entries that did not load
// must stay out of it.
std::vector<AudioConfig::Clip> AudioConfig::HitClips() const {
  std::vector<Clip> out;
  for (const auto& p : _hitClips) {
    if (Clip c = Load(p)) out.push_back(std::move(c));
  }
  return out;
}
