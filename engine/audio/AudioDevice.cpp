/*
 * Opens and closes SDL_mixer and shares out its channels, keeping the output format and a ticket
 * per channel in file-level state. Play stamps an idle channel with a new ticket. SetVolume, Stop
 * and Owns compare the caller's ticket with the stored one, so an old caller cannot act on a
 * channel that has since been reused.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

bool g_open = false;
bool g_startedAudioSubsystem = false;
int g_frequency = 44100;
int g_channels = 2;
Uint16 g_format = AUDIO_S16SYS;
// Tickets are counted up before use, so the first is 1 and 0 is free to mean no owner.
uint64_t g_tickets = 0;
uint64_t g_owner[AudioDevice::kChannels] = {};

bool Valid(int c) { return c >= 0 && c < AudioDevice::kChannels; }

}  // namespace

bool AudioDevice::Open(std::string& error) {
  if (g_open) return true;
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = std::string("no audio: ") + SDL_GetError();
      return false;
    }
    // Remembered so that Close shuts the subsystem down only if it was started here.
    g_startedAudioSubsystem = true;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    error = std::string("no audio output: ") + Mix_GetError();
    Mix_Quit();
    if (g_startedAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_startedAudioSubsystem = false;
    return false;
  }
  int freq = 0, channels = 0;
  Uint16 format = 0;
  // The device may have opened with another rate or channel count than asked for, and clip lengths
  // are worked out from these values.
  if (Mix_QuerySpec(&freq, &format, &channels)) {
    g_frequency = freq;
    g_channels = channels;
    g_format = format;
  }
  Mix_AllocateChannels(kChannels);
  std::fill(std::begin(g_owner), std::end(g_owner), 0);
  g_open = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  Log::Info(std::string("audio: ") + (driver ? driver : "?") + " at " + std::to_string(g_frequency) + " Hz");
  return true;
}

void AudioDevice::Close() {
  if (!g_open) return;
  Mix_HaltChannel(-1);
  // Decoded sounds are the mixer's memory: they go before it closes.
  AudioClip::ReleaseAllChunks();
  Mix_CloseAudio();
  Mix_Quit();
  if (g_startedAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_startedAudioSubsystem = false;
  g_open = false;
}

bool AudioDevice::IsOpen() { return g_open; }
int AudioDevice::Frequency() { return g_frequency; }
int AudioDevice::OutputChannels() { return g_channels; }

int AudioDevice::BytesPerSecond() {
  // At 44100 Hz, stereo, 16 bits this is 44100 * 2 * 2 = 176400, so a chunk of 352800 bytes lasts
  // 2 seconds.
  return g_frequency * g_channels * static_cast<int>(SDL_AUDIO_BITSIZE(g_format) / 8);
}

int AudioDevice::Play(Mix_Chunk* chunk, int loops, float volume01, uint64_t& ticket) {
  ticket = 0;
  if (!g_open || !chunk) return -1;
  // The volume goes on before the sound starts, so no sample plays at the
  // channel's old volume.
  int c = -1;
  for (int i = 0; i < kChannels; ++i) {
    if (!Mix_Playing(i)) {
      c = i;
      break;
    }
  }
  // With every channel busy the new sound is dropped, with ticket 0, rather than cutting off one
  // that plays.
  if (c < 0) return -1;
  Mix_Volume(c, static_cast<int>(std::lround(std::clamp(volume01, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  if (Mix_PlayChannel(c, chunk, loops) != c) return -1;
  ticket = ++g_tickets;
  g_owner[c] = ticket;
  return c;
}

bool AudioDevice::Owns(int c, uint64_t ticket) {
  // Stopped channels hold 0, so a zero ticket must be refused. A sound that ends by itself leaves
  // its ticket behind, hence the Mix_Playing check.
  return g_open && Valid(c) && ticket != 0 && g_owner[c] == ticket && Mix_Playing(c);
}

void AudioDevice::SetVolume(int c, uint64_t ticket, float v) {
  if (!g_open || !Valid(c) || g_owner[c] != ticket) return;
  Mix_Volume(c, static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

float AudioDevice::Volume(int c) {
  if (!g_open || !Valid(c)) return 0;
  // A volume of -1 asks the mixer for the current value without changing it.
  return static_cast<float>(Mix_Volume(c, -1)) / MIX_MAX_VOLUME;
}

void AudioDevice::Stop(int c, uint64_t ticket) {
  if (!g_open || !Valid(c) || g_owner[c] != ticket) return;
  Mix_HaltChannel(c);
  g_owner[c] = 0;
}

void AudioDevice::StopAll() {
  if (!g_open) return;
  Mix_HaltChannel(-1);
  std::fill(std::begin(g_owner), std::end(g_owner), 0);
}

}  // namespace engine
