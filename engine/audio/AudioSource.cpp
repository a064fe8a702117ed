/*
 * Keeps one voice for each sound that got a channel: the channel number plus the ticket
 * AudioDevice gave for it. Play and PlayOneShot add voices, Refresh drops the finished ones and
 * sends the current volume to the rest, and Stop ends them all. SetVolume and SetMixer call
 * Refresh themselves, so their change does not wait for the next Update.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

void AudioSource::Fields(Archive& a) {
  a.Field("clip", _clip);
  a.Field("mixer", _mixer);
  a.Field("output", _output);
  a.Field("volume", _volume).Range(0.0f, 1.0f);
  a.Field("loop", _loop);
  a.Field("playOnAwake", _playOnAwake);
  // Must come after mixer and output are read, since it checks one against the other. An empty
  // output is accepted unchecked.
  if (a.IsLoading()) {
    const AudioMixer* m = _mixer ? _mixer.Get() : AudioMixer::Default().get();
    if (!_output.empty() && m->GroupIndex(_output) < 0)
      a.Error(a.FieldPath("output"), "the mixer has no group \"" + _output + "\"");
  }
}

void AudioSource::OnEnable() {
  if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

// The mixer does not tell its sources when a parameter changes, so each frame reads the gain
// again.
void AudioSource::Update() { Refresh(); }

void AudioSource::SetVolume(float volume) {
  _volume = std::clamp(volume, 0.0f, 1.0f);
  Refresh();
}

void AudioSource::SetMixer(std::shared_ptr<AudioMixer> mixer, const std::string& group) {
  _mixer = AssetRef<AudioMixer>(std::move(mixer));
  _output = group;
  // A null mixer makes Mixer() fall back to the default one. An unknown group is no failure, as
  // GroupGain gives 1 for index -1.
  if (Mixer()->GroupIndex(group) < 0)
    Log::Warning("audio source on " + GetName() + ": the mixer has no group \"" + group + "\"; it plays ungrouped");
  Refresh();
}

AudioMixer* AudioSource::Mixer() const { return _mixer ? _mixer.Get() : AudioMixer::Default().get(); }

int AudioSource::GroupIndex() const { return Mixer()->GroupIndex(_output); }

// Volume 0.5 in a group whose total is -20 dB gives 0.5 * 0.1 = 0.05.
float AudioSource::EffectiveVolume() const { return _volume * Mixer()->GroupGain(GroupIndex()); }

void AudioSource::Refresh() {
  // Finished sounds leave; the rest follow the volume and the mixer.
  const float v = EffectiveVolume();
  // Without this, _voices would grow with every one-shot.
  std::erase_if(_voices, [](const Voice& voice) { return !AudioDevice::Owns(voice.channel, voice.ticket); });
  for (const Voice& voice : _voices) AudioDevice::SetVolume(voice.channel, voice.ticket, v * voice.scale);
}

void AudioSource::Play() {
  // Runs before the clip is checked, so Play without a clip still ends the earlier one. One-shots
  // keep sounding.
  for (auto it = _voices.begin(); it != _voices.end();) {
    if (it->main) {
      AudioDevice::Stop(it->channel, it->ticket);
      it = _voices.erase(it);
    } else {
      ++it;
    }
  }
  AudioClip* clip = _clip.Get();
  if (!clip) return;
  Voice voice;
  voice.main = true;
  // The loop flag is read only here, so SetLoop during playback counts from the next Play.
  voice.channel = AudioDevice::Play(clip->Chunk(), _loop ? -1 : 0, EffectiveVolume(), voice.ticket);
  if (voice.channel >= 0) _voices.push_back(voice);
}

void AudioSource::Stop() {
  for (const Voice& voice : _voices) AudioDevice::Stop(voice.channel, voice.ticket);
  _voices.clear();
}

bool AudioSource::IsPlaying() const {
  for (const Voice& voice : _voices) {
    if (voice.main && AudioDevice::Owns(voice.channel, voice.ticket)) return true;
  }
  return false;
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
  if (!clip) return;
  Voice voice;
  voice.scale = std::max(0.0f, volumeScale);
  voice.channel = AudioDevice::Play(clip->Chunk(), 0, EffectiveVolume() * voice.scale, voice.ticket);
  if (voice.channel >= 0) _voices.push_back(voice);
}

std::vector<float> AudioSource::PlayingVolumes() const {
  std::vector<float> out;
  // Pass 0 takes the clip started by Play, pass 1 the one-shots.
  for (int pass = 0; pass < 2; ++pass) {
    for (const Voice& voice : _voices) {
      if (voice.main == (pass == 0) && AudioDevice::Owns(voice.channel, voice.ticket))
        out.push_back(AudioDevice::Volume(voice.channel));
    }
  }
  return out;
}

int AudioSource::OneShotsPlaying() const {
  int n = 0;
  for (const Voice& voice : _voices) n += !voice.main && AudioDevice::Owns(voice.channel, voice.ticket);
  return n;
}

}  // namespace engine
