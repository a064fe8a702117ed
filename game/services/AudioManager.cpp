/*
 * Runs the game's sound from one component: coroutines drive the music source, and short cues are
 * fired on the source of their kind. Menu and fight music go through StartMusic, which replaces
 * the running routine, while the victory clip ends that routine and plays without one. All three
 * change tracks through ChangeMusicClip. Awake comes first, since it routes the sources to the
 * mixer and may give the hero source its footstep clip. A request whose source, clip or
 * configuration is missing plays nothing new.
 */
#include "game/services/AudioManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

namespace {
// The clip a cue passes when there is no configuration; OneShot then plays nothing.
const AudioConfig::Clip kNoClip;
}

void AudioManager::Fields(engine::Archive& a) {
  a.Field("_mixer", _mixer);
  a.Field("_musicSource", _musicSource);
  a.Field("_uiSource", _uiSource);
  a.Field("_heroSource", _heroSource);
  a.Field("_coinsSource", _coinsSource);
  a.Field("_weaponSource", _weaponSource);
  a.Field("_config", _config);
}

void AudioManager::Awake() {
  if (!GetTransform()->GetParent()) engine::DontDestroyOnLoad(GetGameObject());
  // Sources follow the manager's mixer, each keeping its authored group.
  if (_mixer) {
    for (engine::AudioSource* s : {_musicSource.Get(), _uiSource.Get(), _heroSource.Get(), _coinsSource.Get(),
                                   _weaponSource.Get()}) {
      if (s) s->SetMixer(_mixer.Shared(), s->GetOutputGroup());
    }
  }
  // The footsteps loop is the hero source's own clip; a template that gives
  // it none borrows the configured footstep clip.
  if (engine::AudioSource* hero = _heroSource.Get(); hero && !hero->GetClip() && _config) {
    hero->SetClip(_config->FootstepClip());
    hero->SetLoop(true);
  }
}

engine::AudioMixer* AudioManager::Mixer() const {
  return _mixer ? _mixer.Get() : engine::AudioMixer::Default().get();
}

void AudioManager::Apply(const char* parameter, bool on) {
  engine::AudioMixer* mixer = Mixer();
  if (!mixer) return;
  if (on) {
    mixer->ClearFloat(parameter);
  } else {
    mixer->SetFloat(parameter, engine::AudioMixer::kSilentDb);
  }
}

void AudioManager::SetIsMusicOn(bool on) {
  // A repeated value ends here, so listeners hear of real changes only. The field and the mixer
  // are updated before the event, so a listener that reads them back finds the new state.
  if (on == _isMusicOn) return;
  _isMusicOn = on;
  Apply(kMusicVolume, on);
  MusicStateChanged.Invoke(on);
}

void AudioManager::SetIsEffectsOn(bool on) {
  if (on == _isEffectsOn) return;
  _isEffectsOn = on;
  Apply(kEffectsVolume, on);
  EffectsStateChanged.Invoke(on);
}

// --- music --------------------------------------------------------------------

void AudioManager::StartMusic(engine::Routine routine) {
  // The old routine must end first, or two loops would drive the one music source and cut into
  // each other's tracks.
  if (_musicCoroutine) StopCoroutine(_musicCoroutine);
  _musicStarted = true;
  _musicCoroutine = StartCoroutine(std::move(routine));
}

void AudioManager::PlayMenuMusic() { StartMusic(MenuMusic()); }
void AudioManager::PlayFightMusic() { PlayFightMusic({}); }

void AudioManager::PlayFightMusic(std::vector<AudioConfig::Clip> clips) {
  // The list can still be empty after this; FightMusic then ends without touching the source.
  if (clips.empty() && _config) clips = _config->FightMusicsClips();
  StartMusic(FightMusic(std::move(clips)));
}

void AudioManager::ChangeMusicClip(engine::AudioSource* source, const AudioConfig::Clip& clip) {
  // A decoded track is 7 to 10 MB of samples, and every arena has its own:
  // kept, each one visited would stay for the rest of the session. A track
  // decodes again the next time it plays.
  engine::AudioClip* leaving = source->GetClip();
  // A clip that is already on the source is not released, since it is about to play again. For
  // another one, Stop comes before Release so that the source is not playing samples while they
  // are dropped.
  if (leaving && leaving != clip.get()) {
    source->Stop();
    leaving->Release();
  }
  source->SetClip(clip);
}

engine::Routine AudioManager::MenuMusic() {
  engine::AudioSource* source = _musicSource.Get();
  AudioConfig::Clip clip = _config ? _config->MenuMusicClip() : nullptr;
  if (!source || !clip) co_return;
  ChangeMusicClip(source, clip);
  // Looping is off because the routine itself restarts the clip after each length. That wait is in
  // game time, so a clip that ends during a freeze is followed by silence until time moves again.
  source->SetLoop(false);
  while (true) {
    source->Play();
    co_await engine::WaitForSeconds{clip->Length()};
  }
}

// The clips are taken by value so that the coroutine owns them across its waits; a reference to
// the caller's list could dangle after the first one.
engine::Routine AudioManager::FightMusic(std::vector<AudioConfig::Clip> clips) {
  // The source is left alone until the next frame, so a routine replaced within the same frame has
  // changed nothing.
  co_await engine::NextFrame{};
  engine::AudioSource* source = _musicSource.Get();
  if (!source || clips.empty()) co_return;
  const int n = static_cast<int>(clips.size());
  if (n == 1) {
    ChangeMusicClip(source, clips[0]);
    source->SetLoop(true);
    source->Play();
    co_return;
  }
  // No clip follows itself: each pick is among the n - 1 others.
  int last = engine::Random::Range(0, n);
  source->SetLoop(false);
  while (true) {
    int next = engine::Random::Range(0, n - 1);
    // With n = 4 and last = 1 the draw is 0, 1 or 2: 0 stays, while 1 and 2 become 2 and 3. Each
    // of the other three clips thus has exactly one draw, and 1 has none.
    if (next >= last) ++next;
    last = next;
    ChangeMusicClip(source, clips[next]);
    source->Play();
    co_await engine::WaitForSeconds{clips[next]->Length()};
  }
}

void AudioManager::PlayVitoryMusic() {
  engine::AudioSource* source = _musicSource.Get();
  // The source is stopped even if the routine has already ended by itself, as it has when a single
  // fight clip is looping.
  if (_musicStarted) {
    if (_musicCoroutine) StopCoroutine(_musicCoroutine);
    _musicCoroutine = {};
    if (source) source->Stop();
  }
  AudioConfig::Clip clip = _config ? _config->VictoryMusicClip() : nullptr;
  // The music has been stopped by now, so a missing victory clip leaves silence, not the old
  // track.
  if (!source || !clip) return;
  ChangeMusicClip(source, clip);
  source->SetLoop(false);
  source->Play();
}

// --- hero ---------------------------------------------------------------------

void AudioManager::PlayDamageTaken() {
  if (!_canPlayDamageTaken || !GetGameObject()->IsActiveInHierarchy()) return;
  AudioConfig::Clip clip = _config ? _config->DamageTakenClip() : nullptr;
  StartCoroutine(DamageTaken(std::move(clip)));
}

engine::Routine AudioManager::DamageTaken(AudioConfig::Clip clip) {
  _canPlayDamageTaken = false;
  OneShot(_heroSource.Get(), clip);
  // The flag stays down for the length of the clip, which is what drops the calls in between.
  // Without a clip the wait is zero, so the cue is blocked no longer than the routine takes to
  // resume.
  co_await engine::WaitForSeconds{clip ? clip->Length() : 0.0f};
  _canPlayDamageTaken = true;
}

// Plays the clip set on the source itself. Awake turns looping on only for the clip it lends, so a
// template with its own footstep clip must author the loop too.
void AudioManager::PlayFootsteps() {
  if (engine::AudioSource* s = _heroSource.Get()) s->Play();
}

void AudioManager::StopFootsteps() {
  if (engine::AudioSource* s = _heroSource.Get()) s->Stop();
}

// --- cues ---------------------------------------------------------------------

void AudioManager::OneShot(engine::AudioSource* source, const AudioConfig::Clip& clip) {
  if (source && clip) source->PlayOneShot(clip.get());
}

void AudioManager::PlayHit(int amount) {
  engine::AudioSource* source = _weaponSource.Get();
  // HitSoundManager calls this at the end of every frame, mostly a count of 0 included, so the
  // guard returns before any clip is loaded. It also keeps the division below away from zero.
  if (amount < 1 || !source || !_config) return;
  const std::vector<AudioConfig::Clip> clips = _config->HitClips();
  if (clips.empty()) return;
  const float volume = source->GetVolume();
  const int n = static_cast<int>(clips.size());
  for (int i = 0; i < amount; ++i) {
    // Each draw is independent, so one clip may sound twice in a volley. At a volume of 0.8, four
    // hits get 0.2 each.
    source->PlayOneShot(clips[engine::Random::Range(0, n)].get(), volume / static_cast<float>(amount));
  }
  source->SetVolume(volume);
}

// Clip here is the name of an AudioConfig accessor, not the type of that name. A new cue needs a
// line below and a declaration in the header.
#define HF_CUE(Name, Source, Clip) \
  void AudioManager::Name() { OneShot(Source.Get(), _config ? _config->Clip() : kNoClip); }

HF_CUE(PlayClick, _uiSource, ClickClip)
HF_CUE(PlayClickBack, _uiSource, ClickBackClip)
HF_CUE(PlayBigBuy, _uiSource, BigBuy)
HF_CUE(PlayKnock, _uiSource, Knock)
HF_CUE(PlayChest, _uiSource, Chest)
HF_CUE(PlayBonus, _uiSource, Bonus)
HF_CUE(PlaySmallCoin, _coinsSource, SmallCoinClip)
HF_CUE(PlayMediumCoin, _coinsSource, MediumCoinClip)
HF_CUE(PlayLargeCoin, _coinsSource, LargeCoinClip)
HF_CUE(PlayExtraCoin, _coinsSource, ExtraCoinClip)
HF_CUE(PlaySmallXp, _coinsSource, SmallXpClip)
HF_CUE(PlayMediumXp, _coinsSource, MediumXpClip)
HF_CUE(PlayLargeXp, _coinsSource, LargeXpClip)
HF_CUE(PlayFirstAid, _coinsSource, FirstAidSmall)
HF_CUE(PlayMagnet, _coinsSource, MagnetClip)
HF_CUE(PlaySword, _weaponSource, SwordClip)
HF_CUE(PlayMagicStick, _weaponSource, MagicStickClip)
HF_CUE(PlaySpear, _weaponSource, SpearClip)
HF_CUE(PlayBoomerang, _weaponSource, BoomerangClip)
HF_CUE(PlaySaw, _weaponSource, SawClip)
HF_CUE(PlayFireball, _weaponSource, FireballClip)
HF_CUE(PlayDeathAura, _weaponSource, DeathAuraClip)
HF_CUE(PlayMolotovKocktail, _weaponSource, MolotovKocktailClip)
HF_CUE(PlayTeslaRing, _weaponSource, TeslaRingClip)
HF_CUE(PlayRevolver, _weaponSource, RevolverClip)
HF_CUE(PlayIceSpear, _weaponSource, IceSpearClip)
HF_CUE(PlayArrow, _weaponSource, ArrowClip)

#undef HF_CUE
