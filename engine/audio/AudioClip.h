#pragma once
// A sound loaded from a WAV or OGG file of the content folders, decoded once
// into the device's format. Content refers to a clip through a small asset
// file:  { "$type": "AudioClip", "file": "audio/sfx/click.wav" }
// Code may also load one straight from its sound file (AudioClip::FromFile).
// The clip decodes on first use, once an audio device is open, and stays
// decoded until it is released; its length is known even without a device
// for WAV files.

#include <memory>
#include <string>

#include "engine/core/GameObject.h"  // complete before Archive.h reads object references
#include "engine/assets/Asset.h"

struct Mix_Chunk;

namespace engine {

class AudioClip final : public Asset {
 public:
  ~AudioClip() override;
  void Fields(Archive& a) override;
  void OnValidate(AssetContext& context) override;

  // A clip of a sound file by content path, one per file for as long as the
  // app runs; null with an error in the log when the file is missing.
  static std::shared_ptr<AudioClip> FromFile(const std::string& contentPath);

  const std::string& File() const { return _file; }
  // Seconds; 0 when the file could not be read.
  float Length();
  // The decoded sound, or null without a device or on a broken file.
  Mix_Chunk* Chunk();
  // Frees the decoded sound and stops whatever still plays it; the clip
  // decodes again when it is next played. For long sounds (music) that are
  // heard one at a time: a decoded track is megabytes.
  void Release();
  bool IsDecoded() const;
  // Frees every clip's decoded sound; the audio device calls it as it
  // closes (sounds decode again if it opens again).
  static void ReleaseAllChunks();

 private:
  bool Decode();
  std::string FullPath() const;

  std::string _file;
  std::string _fullPath;  // resolved when loaded from content
  Mix_Chunk* _chunk = nullptr;
  float _length = -1;  // -1: not measured yet
  bool _failed = false;
};

}  // namespace engine
