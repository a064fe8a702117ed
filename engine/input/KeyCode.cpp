/*
 * Translates between key values and names with linear searches of one EnumNames table; the first
 * matching entry wins.
 */
#include "engine/input/KeyCode.h"

namespace engine {

std::string_view KeyCodeName(KeyCode key) {
  for (const auto& [k, n] : EnumNames<KeyCode>::Get()) {
    if (k == key) return n;
  }
  return "None";
}

KeyCode KeyCodeFromName(std::string_view name) {
  for (const auto& [k, n] : EnumNames<KeyCode>::Get()) {
    if (name == n) return k;
  }
  return KeyCode::None;
}

}  // namespace engine
