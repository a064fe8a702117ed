#pragma once
// The sound output: SDL_mixer opened on SDL's audio device (the dummy driver
// in headless runs, which plays into nothing at the real rate, so the same
// code runs). It hands out the mixer's channels to audio sources and
// remembers which source owns each, so a channel that finished and was
// reused by another source is never mistaken for the old sound.
//
// Without an open device every sound call is a quiet no-op; clips still know
// their length (WAV), so timed music logic runs the same.

#include <cstdint>
#include <string>

struct Mix_Chunk;

namespace engine {

class AudioDevice {
 public:
  static constexpr int kChannels = 64;

  // Opens SDL's audio subsystem if needed and the mixer; false with the
  // reason when there is no usable device. Safe to call again.
  static bool Open(std::string& error);
  static void Close();
  static bool IsOpen();
  // Output rate and channels of the open device (44100 and 2 when closed).
  static int Frequency();
  static int OutputChannels();
  // Bytes per second of decoded sound in the device's format.
  static int BytesPerSecond();

  // Starts a chunk on a free channel at the given volume; -1 when none is
  // free or nothing is open.
  // loops: -1 forever, 0 once. Returns the channel; `ticket` identifies this
  // playing for Owns.
  static int Play(Mix_Chunk* chunk, int loops, float volume01, uint64_t& ticket);
  // Still the sound started with this ticket, and still playing.
  static bool Owns(int channel, uint64_t ticket);
  static void SetVolume(int channel, uint64_t ticket, float volume01);
  // A channel's volume as the mixer holds it (0..1).
  static float Volume(int channel);
  static void Stop(int channel, uint64_t ticket);
  static void StopAll();
};

}  // namespace engine
