/*
 * Turns a record's JSON into printable text and back, so that a change to the stored text can be
 * noticed on reading. Encode takes the checksum over the raw JSON, then wraps it in base64. Decode
 * goes the other way in stages, header, version, checksum digits, base64, checksum comparison, and
 * the first stage that fails sets the reason. Calls share nothing but the checksum table, which is
 * built once and then only read.
 */
#include "engine/platform/SaveStoreCodec.h"

#include <array>
#include <cstdio>

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kPrefix = "HFS";

// Each entry is the effect of one byte value on the checksum, worked out bit by bit from the low
// end, so Crc32 needs one lookup per byte.
std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

// Starting from all ones makes leading zero bytes count. Empty input gives 0, as the two
// inversions cancel.
uint32_t SaveStoreCodec::Crc32(std::string_view data) {
  static const std::array<uint32_t, 256> table = MakeCrcTable();
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : data) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string SaveStoreCodec::Base64Encode(std::string_view data) {
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap round for inputs shorter than two bytes.
  for (; i + 2 < data.size(); i += 3) {
    const uint32_t n = (uint8_t(data[i]) << 16) | (uint8_t(data[i + 1]) << 8) | uint8_t(data[i + 2]);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  // One byte left fills two characters: "M" is 77, giving 19 and 16, so "TQ==".
  if (i + 1 == data.size()) {
    const uint32_t n = uint8_t(data[i]) << 16;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += "==";
  } else if (i + 2 == data.size()) {
    const uint32_t n = (uint8_t(data[i]) << 16) | (uint8_t(data[i + 1]) << 8);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += '=';
  }
  return out;
}

// On false, out may hold the groups decoded so far.
bool SaveStoreCodec::Base64Decode(std::string_view text, std::string& out) {
  out.clear();
  if (text.size() % 4 != 0) return false;
  for (size_t i = 0; i < text.size(); i += 4) {
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // Padding counts only in the last two places of the final group.
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        v[k] = 0;
        ++pad;
      } else if (pad > 0 || (v[k] = Base64Value(c)) < 0) {
        return false;  // a character outside the alphabet, or data after padding
      }
    }
    const uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
    out += static_cast<char>((n >> 16) & 0xFF);
    if (pad < 2) out += static_cast<char>((n >> 8) & 0xFF);
    if (pad < 1) out += static_cast<char>(n & 0xFF);
  }
  return true;
}

std::string SaveStoreCodec::Encode(std::string_view json) {
  char crc[9];
  // Zero-padded because Decode expects exactly eight digits.
  std::snprintf(crc, sizeof crc, "%08x", Crc32(json));
  return std::string(kPrefix) + std::to_string(kVersion) + ":" + crc + ":" + Base64Encode(json);
}

bool SaveStoreCodec::Decode(std::string_view stored, std::string& json, std::string& reason) {
  json.clear();
  if (stored.substr(0, kPrefix.size()) != kPrefix) {
    // A plain record: its JSON is checked by whoever parses it.
    if (!stored.empty() && stored.front() == '{') {
      json = std::string(stored);
      return true;
    }
    reason = "it is neither an encoded record nor JSON";
    return false;
  }
  size_t pos = kPrefix.size();
  int version = 0;
  bool digits = false;
  // The bound keeps version from overflowing: "1000000" stops at 100000, and the digit left over
  // fails the colon test below.
  while (pos < stored.size() && stored[pos] >= '0' && stored[pos] <= '9' && version < 100000) {
    version = version * 10 + (stored[pos++] - '0');
    digits = true;
  }
  if (!digits || pos >= stored.size() || stored[pos] != ':') {
    reason = "its header is damaged";
    return false;
  }
  if (version > kVersion) {
    reason = "it was written in format " + std::to_string(version) + " by a newer version of the game";
    return false;
  }
  ++pos;
  // Nine is eight digits plus the colon; the size test must come first to keep the index in range.
  if (stored.size() < pos + 9 || stored[pos + 8] != ':') {
    reason = "its checksum is missing";
    return false;
  }
  uint32_t crc = 0;
  for (size_t k = 0; k < 8; ++k) {
    const char c = stored[pos + k];
    int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
    if (d < 0) {
      reason = "its checksum is damaged";
      return false;
    }
    crc = (crc << 4) | static_cast<uint32_t>(d);
  }
  std::string decoded;
  if (!Base64Decode(stored.substr(pos + 9), decoded)) {
    reason = "its data is damaged (not base64)";
    return false;
  }
  // Altered characters can still be valid base64, so only this comparison finds them.
  if (Crc32(decoded) != crc) {
    reason = "its checksum does not match its data";
    return false;
  }
  json = std::move(decoded);
  return true;
}

}  // namespace engine
