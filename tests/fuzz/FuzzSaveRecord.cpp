// The save record decoder: any stored text, decoded as the save store reads
// a record (the encoded form with its checksum, or plain JSON).

#include <cstdint>
#include <string>

#include "engine/core/Archive.h"
#include "engine/platform/SaveStoreCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string stored(reinterpret_cast<const char*>(data), size);
  std::string json;
  std::string reason;
  if (!engine::SaveStoreCodec::Decode(stored, json, reason)) return 0;
  engine::Json parsed = engine::Json::parse(json, nullptr, false);
  if (parsed.is_discarded()) return 0;
  // A record that decodes encodes back to the same JSON.
  std::string again;
  if (!engine::SaveStoreCodec::Decode(engine::SaveStoreCodec::Encode(json), again, reason) || again != json)
    __builtin_trap();
  return 0;
}
