/*
 * Defines the key identifiers shared by input feeding, input queries and content, together with
 * the table that gives each one its text name. Keyboard keys, gamepad buttons and the back button
 * share a single number range, so Input can track them in the same bitsets and treat them alike.
 * The numbers serve as bit positions while the program runs; the names serve for text. A new key
 * needs an entry in both the enum and the name table.
 */
#pragma once
// The keys and gamepad buttons the game can ask about, by physical position
// (a QWERTY layout's names: KeyCode::W is the key left of E on any layout).
// Content names them as written here ("Escape", "F1", "W").

#include <string_view>

#include "engine/core/GameObject.h"  // complete before Archive.h reads object references
#include "engine/core/Archive.h"

namespace engine {

// Values count up from None without gaps, which lets Input use them directly as indexes: A is 1, Z
// is 26 and Alpha0 is 27. Inserting a key shifts the number of each key after it, so a stored
// number would change its meaning, whereas a stored name would not.
enum class KeyCode : int {
  // Zero doubles as "no key". Input ignores it when fed and reports it as not held, so a real key
  // must not take this value.
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  Space, Return, Escape, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  BackQuote, Minus, Equals, LeftBracket, RightBracket, Semicolon, Quote, Comma, Period, Slash, Backslash,
  // Gamepad buttons (positions: South is A on an Xbox pad, Cross on a PlayStation pad).
  GamepadSouth, GamepadEast, GamepadWest, GamepadNorth, GamepadStart, GamepadBack,
  // The D-pad directions are ordinary keys here, and Input::GetAxisRaw combines them with the
  // arrows and WASD. The analogue stick has no entry because it is fed as a vector.
  GamepadLeftShoulder, GamepadRightShoulder, DPadUp, DPadDown, DPadLeft, DPadRight,
  // Mobile back button / browser back (Android's back key arrives as this).
  AppBack,
  // Not a key: it must stay last, since its value is the number of entries before it, None
  // included. A key added after it would fall outside Input's range check and be ignored.
  Count
};

// Sizes Input's bitsets and bounds its loops and range checks. With the entries above it is 94, so
// valid keys run from 1 to 93.
constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// "W", "Escape", "GamepadSouth"; "None" for an unknown value.
std::string_view KeyCodeName(KeyCode key);
// KeyCode::None when the name is unknown.
KeyCode KeyCodeFromName(std::string_view name);

}  // namespace engine

// The pairs that KeyCodeName and KeyCodeFromName search. A key left out here would still work in
// Input, but its name would come back as "None" and its text would be read as KeyCode::None. Count
// is left out because it names no key. The entries are fully qualified because the macro is used
// outside the engine namespace.
HF_ENUM_NAMES(engine::KeyCode,
    {engine::KeyCode::None, "None"},
    {engine::KeyCode::A, "A"},
    {engine::KeyCode::B, "B"},
    {engine::KeyCode::C, "C"},
    {engine::KeyCode::D, "D"},
    {engine::KeyCode::E, "E"},
    {engine::KeyCode::F, "F"},
    {engine::KeyCode::G, "G"},
    {engine::KeyCode::H, "H"},
    {engine::KeyCode::I, "I"},
    {engine::KeyCode::J, "J"},
    {engine::KeyCode::K, "K"},
    {engine::KeyCode::L, "L"},
    {engine::KeyCode::M, "M"},
    {engine::KeyCode::N, "N"},
    {engine::KeyCode::O, "O"},
    {engine::KeyCode::P, "P"},
    {engine::KeyCode::Q, "Q"},
    {engine::KeyCode::R, "R"},
    {engine::KeyCode::S, "S"},
    {engine::KeyCode::T, "T"},
    {engine::KeyCode::U, "U"},
    {engine::KeyCode::V, "V"},
    {engine::KeyCode::W, "W"},
    {engine::KeyCode::X, "X"},
    {engine::KeyCode::Y, "Y"},
    {engine::KeyCode::Z, "Z"},
    {engine::KeyCode::Alpha0, "Alpha0"},
    {engine::KeyCode::Alpha1, "Alpha1"},
    {engine::KeyCode::Alpha2, "Alpha2"},
    {engine::KeyCode::Alpha3, "Alpha3"},
    {engine::KeyCode::Alpha4, "Alpha4"},
    {engine::KeyCode::Alpha5, "Alpha5"},
    {engine::KeyCode::Alpha6, "Alpha6"},
    {engine::KeyCode::Alpha7, "Alpha7"},
    {engine::KeyCode::Alpha8, "Alpha8"},
    {engine::KeyCode::Alpha9, "Alpha9"},
    {engine::KeyCode::F1, "F1"},
    {engine::KeyCode::F2, "F2"},
    {engine::KeyCode::F3, "F3"},
    {engine::KeyCode::F4, "F4"},
    {engine::KeyCode::F5, "F5"},
    {engine::KeyCode::F6, "F6"},
    {engine::KeyCode::F7, "F7"},
    {engine::KeyCode::F8, "F8"},
    {engine::KeyCode::F9, "F9"},
    {engine::KeyCode::F10, "F10"},
    {engine::KeyCode::F11, "F11"},
    {engine::KeyCode::F12, "F12"},
    {engine::KeyCode::UpArrow, "UpArrow"},
    {engine::KeyCode::DownArrow, "DownArrow"},
    {engine::KeyCode::LeftArrow, "LeftArrow"},
    {engine::KeyCode::RightArrow, "RightArrow"},
    {engine::KeyCode::Space, "Space"},
    {engine::KeyCode::Return, "Return"},
    {engine::KeyCode::Escape, "Escape"},
    {engine::KeyCode::Backspace, "Backspace"},
    {engine::KeyCode::Tab, "Tab"},
    {engine::KeyCode::Delete, "Delete"},
    {engine::KeyCode::Insert, "Insert"},
    {engine::KeyCode::Home, "Home"},
    {engine::KeyCode::End, "End"},
    {engine::KeyCode::PageUp, "PageUp"},
    {engine::KeyCode::PageDown, "PageDown"},
    {engine::KeyCode::LeftShift, "LeftShift"},
    {engine::KeyCode::RightShift, "RightShift"},
    {engine::KeyCode::LeftControl, "LeftControl"},
    {engine::KeyCode::RightControl, "RightControl"},
    {engine::KeyCode::LeftAlt, "LeftAlt"},
    {engine::KeyCode::RightAlt, "RightAlt"},
    {engine::KeyCode::BackQuote, "BackQuote"},
    {engine::KeyCode::Minus, "Minus"},
    {engine::KeyCode::Equals, "Equals"},
    {engine::KeyCode::LeftBracket, "LeftBracket"},
    {engine::KeyCode::RightBracket, "RightBracket"},
    {engine::KeyCode::Semicolon, "Semicolon"},
    {engine::KeyCode::Quote, "Quote"},
    {engine::KeyCode::Comma, "Comma"},
    {engine::KeyCode::Period, "Period"},
    {engine::KeyCode::Slash, "Slash"},
    {engine::KeyCode::Backslash, "Backslash"},
    {engine::KeyCode::GamepadSouth, "GamepadSouth"},
    {engine::KeyCode::GamepadEast, "GamepadEast"},
    {engine::KeyCode::GamepadWest, "GamepadWest"},
    {engine::KeyCode::GamepadNorth, "GamepadNorth"},
    {engine::KeyCode::GamepadStart, "GamepadStart"},
    {engine::KeyCode::GamepadBack, "GamepadBack"},
    {engine::KeyCode::GamepadLeftShoulder, "GamepadLeftShoulder"},
    {engine::KeyCode::GamepadRightShoulder, "GamepadRightShoulder"},
    {engine::KeyCode::DPadUp, "DPadUp"},
    {engine::KeyCode::DPadDown, "DPadDown"},
    {engine::KeyCode::DPadLeft, "DPadLeft"},
    {engine::KeyCode::DPadRight, "DPadRight"},
    {engine::KeyCode::AppBack, "AppBack"});
