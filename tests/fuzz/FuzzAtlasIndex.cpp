// The atlas index reader: any text, read as the build's sprite atlas index.

#include <cstdint>
#include <string>

#include "engine/render/AtlasIndex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto index = engine::AtlasIndex::Parse(text, "fuzz.json", "", error);
  if (!index) return 0;
  // What the renderer asks of an index that was accepted.
  for (const auto& frame : *index) index->Find(frame.name);
  for (const auto& animation : index->Animations()) {
    for (int i = 0; i < animation.frames; ++i) index->Find(animation.FrameName(i));
  }
  return 0;
}
