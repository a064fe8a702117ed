#pragma once
// Plays clips on its object through a group of a mixer ("Music" or
// "Effects"). One clip at a time with Play (looping or not), and any number
// of overlapping one-shots with PlayOneShot; Stop ends all of them, as does
// disabling the source. A sound's loudness is the source's volume times its
// one-shot scale times the group's gain, kept up to date every frame, so a
// mixer parameter set to -80 dB silences the group's sounds at once (from the
// next frame) and clearing it brings them back.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"  // complete before Archive.h reads object references
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  void Fields(Archive& a) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void SetClip(std::shared_ptr<AudioClip> clip) { _clip = AssetRef<AudioClip>(std::move(clip)); }
  AudioClip* GetClip() const { return _clip.Get(); }
  float GetVolume() const { return _volume; }
  void SetVolume(float volume);
  bool GetLoop() const { return _loop; }
  void SetLoop(bool loop) { _loop = loop; }
  void SetMixer(std::shared_ptr<AudioMixer> mixer, const std::string& group);
  const std::string& GetOutputGroup() const { return _output; }

  // Starts the clip from its beginning, replacing what Play started before.
  void Play();
  // Stops the clip and every one-shot of this source.
  void Stop();
  // The clip started by Play is sounding (one-shots do not count).
  bool IsPlaying() const;
  // Plays a clip once over whatever else sounds, at volume x scale.
  void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
  int OneShotsPlaying() const;

  // Volume times the group's gain: what a one-shot at scale 1 sounds at.
  float EffectiveVolume() const;
  // The output volume (0..1) of each sound of this source now playing, the
  // clip's first (for the debug panel and tests).
  std::vector<float> PlayingVolumes() const;
  AudioMixer* Mixer() const;

 private:
  struct Voice {
    int channel = -1;
    uint64_t ticket = 0;
    float scale = 1;
    bool main = false;  // started by Play
  };
  void Refresh();
  int GroupIndex() const;

  AssetRef<AudioClip> _clip;
  AssetRef<AudioMixer> _mixer;
  std::string _output = "Effects";
  float _volume = 1.0f;
  bool _loop = false;
  bool _playOnAwake = false;
  std::vector<Voice> _voices;
};

}  // namespace engine
