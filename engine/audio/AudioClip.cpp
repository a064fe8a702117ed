#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Clips holding a decoded sound, so that closing the device can free them
// all. Never destroyed: clips kept by FromFile outlive every static.
std::unordered_set<AudioClip*>& Decoded() {
  static auto* clips = new std::unordered_set<AudioClip*>();
  return *clips;
}

}  // namespace

AudioClip::~AudioClip() {
  if (_chunk) {
    Mix_FreeChunk(_chunk);
    Decoded().erase(this);
  }
}

void AudioClip::Release() {
  if (!_chunk) return;
  // Mix_FreeChunk halts every channel still playing the sound before the
  // memory goes, so no channel mixes from freed samples.
  Mix_FreeChunk(_chunk);
  _chunk = nullptr;
  Decoded().erase(this);
}

bool AudioClip::IsDecoded() const { return _chunk != nullptr; }

void AudioClip::ReleaseAllChunks() {
  for (AudioClip* c : Decoded()) {
    Mix_FreeChunk(c->_chunk);
    c->_chunk = nullptr;
  }
  Decoded().clear();
}

void AudioClip::Fields(Archive& a) { a.Field("file", _file); }

void AudioClip::OnValidate(AssetContext& ctx) {
  if (_file.empty()) {
    ctx.Error("file", "a clip names its sound file");
    return;
  }
  _fullPath = FullPath();
  if (_fullPath.empty()) ctx.Error("file", "\"" + _file + "\" is not in the content folders");
}

std::string AudioClip::FullPath() const {
  if (!_fullPath.empty()) return _fullPath;
  AssetDatabase* db = AssetDatabase::Current();
  return db ? db->FullPath(_file) : std::string();
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& contentPath) {
  // Like every asset, a clip stays for as long as the app runs: a caller that
  // drops its handle while the sound plays must not cut the sound off. Keyed
  // by the file found, so another content folder gives another clip.
  static auto* cache = new std::unordered_map<std::string, std::shared_ptr<AudioClip>>();
  auto clip = std::make_shared<AudioClip>();
  clip->_file = contentPath;
  clip->_fullPath = clip->FullPath();
  if (clip->_fullPath.empty()) {
    Log::Error("sound " + contentPath + " is not in the content folders");
    return nullptr;
  }
  auto [it, fresh] = cache->emplace(clip->_fullPath, clip);
  return it->second;
}

bool AudioClip::Decode() {
  if (_chunk) return true;
  if (_failed || !AudioDevice::IsOpen()) return false;
  const std::string path = FullPath();
  _chunk = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
  if (!_chunk) {
    _failed = true;
    Log::Error("cannot read the sound " + (_file.empty() ? path : _file) + ": " + Mix_GetError());
    return false;
  }
  // SDL_mixer keeps the buffer its format conversion worked in, which is
  // up to four times the sound it holds (a 16-bit mono track goes through
  // 32-bit floats on its way to 16-bit stereo): a decoded music track would
  // hold twice its size for as long as it stays decoded. Only the sound is
  // kept.
  if (_chunk->allocated && _chunk->alen > 0) {
    if (void* fitted = SDL_realloc(_chunk->abuf, _chunk->alen)) _chunk->abuf = static_cast<Uint8*>(fitted);
  }
  Decoded().insert(this);
  _length = static_cast<float>(_chunk->alen) / static_cast<float>(std::max(1, AudioDevice::BytesPerSecond()));
  return true;
}

Mix_Chunk* AudioClip::Chunk() { return Decode() ? _chunk : nullptr; }

float AudioClip::Length() {
  if (_length >= 0) return _length;
  if (Decode()) return _length;
  // No device: a WAV file's header still tells its length.
  _length = 0;
  const std::string path = FullPath();
  SDL_AudioSpec wavFormat;
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  if (!path.empty() && SDL_LoadWAV(path.c_str(), &wavFormat, &buffer, &bytes)) {
    const int bps = wavFormat.freq * wavFormat.channels * static_cast<int>(SDL_AUDIO_BITSIZE(wavFormat.format) / 8);
    _length = bps > 0 ? static_cast<float>(bytes) / static_cast<float>(bps) : 0.0f;
    SDL_FreeWAV(buffer);
  }
  return _length;
}

}  // namespace engine
