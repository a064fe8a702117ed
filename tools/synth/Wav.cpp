/*
 * Converts between float samples and 16-bit PCM WAV bytes. Write builds the whole file in a string
 * before opening the output, and Read loads the whole file and walks its chunks until it finds the
 * samples. The Put and Get helpers fix the byte order on both sides, low byte first as WAV
 * requires, whatever the machine uses.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace synth {
namespace {

void Put32(std::string& s, uint32_t v) {
  for (int k = 0; k < 4; ++k) s.push_back(char((v >> (8 * k)) & 0xff));
}
void Put16(std::string& s, uint16_t v) {
  s.push_back(char(v & 0xff));
  s.push_back(char(v >> 8));
}
uint32_t Get32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | uint8_t(s[at + k]);
  return v;
}
uint16_t Get16(const std::string& s, size_t at) { return uint16_t(uint8_t(s[at]) | (uint8_t(s[at + 1]) << 8)); }

}  // namespace

bool Wav::Write(const std::string& path, const Sound& sound, std::string& error) {
  const uint32_t dataBytes = uint32_t(sound.samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8 is 36.
  Put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, uint32_t(sound.sampleRate));
  // Bytes per second, then bytes per frame and bits per sample; one mono frame is 2 bytes.
  Put32(out, uint32_t(sound.sampleRate * 2));
  Put16(out, 2);
  Put16(out, 16);
  out += "data";
  Put32(out, dataBytes);
  for (float f : sound.samples) {
    float c = std::clamp(f, -1.0f, 1.0f);
    // Without the clamp, a value beyond full scale would not fit 16 bits. 0.5 is stored as 16384.
    Put16(out, uint16_t(int16_t(std::lround(c * 32767.0f))));
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(out.data(), std::streamsize(out.size()));
  // A failed open is caught here too, since the stream stays in its failed state.
  if (!file) {
    error = path + ": cannot write";
    return false;
  }
  return true;
}

std::optional<Sound> Wav::Read(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot open";
    return std::nullopt;
  }
  std::string s((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0) {
    error = path + ": not a RIFF/WAVE file";
    return std::nullopt;
  }
  int channels = 0, bits = 0, rate = 0;
  size_t at = 12;
  while (at + 8 <= s.size()) {
    std::string id = s.substr(at, 4);
    uint32_t len = Get32(s, at + 4);
    size_t body = at + 8;
    // A chunk that claims more than the file holds is cut to the bytes present.
    if (body + len > s.size()) len = uint32_t(s.size() - body);
    if (id == "fmt " && len >= 16) {
      if (Get16(s, body) != 1) {
        error = path + ": fmt: only PCM is understood";
        return std::nullopt;
      }
      channels = Get16(s, body + 2);
      rate = int(Get32(s, body + 4));
      bits = Get16(s, body + 14);
    } else if (id == "data") {
      // The format chunk must come first; until it is read, bits is 0 and this test refuses the
      // data.
      if (bits != 16 || channels < 1 || channels > 2 || rate <= 0) {
        error = path + ": fmt: only 16-bit mono or stereo is understood";
        return std::nullopt;
      }
      Sound snd;
      snd.sampleRate = rate;
      size_t frames = len / (2 * channels);
      snd.samples.resize(frames);
      for (size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c)
          sum += float(int16_t(Get16(s, body + (f * channels + c) * 2))) / 32767.0f;
        snd.samples[f] = sum / channels;
      }
      return snd;
    }
    // Chunks are padded to an even length, so one of 5 bytes moves on by 6.
    at = body + len + (len & 1);
  }
  error = path + ": no data chunk";
  return std::nullopt;
}

}  // namespace synth
