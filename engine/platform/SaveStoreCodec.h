#pragma once
// The text form of one saved record. Encoded records are
//   "HFS<version>:<crc32 of the JSON, 8 hex digits>:<base64 of the JSON>"
// so that damage anywhere in the record is detected by the checksum; plain
// records are the JSON text itself, readable when debugging. A version above
// kVersion was written by a newer game and is not read.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class SaveStoreCodec {
 public:
  static constexpr int kVersion = 1;

  static std::string Encode(std::string_view json);
  // The JSON text of a stored record (encoded or plain). False with the
  // reason when the record is damaged or from a newer format.
  static bool Decode(std::string_view stored, std::string& json, std::string& reason);

  static uint32_t Crc32(std::string_view data);
  static std::string Base64Encode(std::string_view data);
  static bool Base64Decode(std::string_view text, std::string& out);
};

}  // namespace engine
