/*
 * Translates SDL's keyboard scancodes and gamepad buttons into the engine's KeyCode values through
 * two switches that keep no state. Platform::PollEvents calls them for both the press and the
 * release of a key or button and hands the result to Input::FeedKey, so a release finds the same
 * code as its press. Anything without a case becomes KeyCode::None.
 */
#include "engine/platform/PlatformKeys.h"

namespace engine {

// Scancodes name a key's place on the board, not the letter printed on it, so bindings keep their
// position on other layouts. On a French AZERTY keyboard the key labelled Z sits where a US board
// has W, and it arrives here as KeyCode::W.
KeyCode KeyFromScancode(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_A: return KeyCode::A;
    case SDL_SCANCODE_B: return KeyCode::B;
    case SDL_SCANCODE_C: return KeyCode::C;
    case SDL_SCANCODE_D: return KeyCode::D;
    case SDL_SCANCODE_E: return KeyCode::E;
    case SDL_SCANCODE_F: return KeyCode::F;
    case SDL_SCANCODE_G: return KeyCode::G;
    case SDL_SCANCODE_H: return KeyCode::H;
    case SDL_SCANCODE_I: return KeyCode::I;
    case SDL_SCANCODE_J: return KeyCode::J;
    case SDL_SCANCODE_K: return KeyCode::K;
    case SDL_SCANCODE_L: return KeyCode::L;
    case SDL_SCANCODE_M: return KeyCode::M;
    case SDL_SCANCODE_N: return KeyCode::N;
    case SDL_SCANCODE_O: return KeyCode::O;
    case SDL_SCANCODE_P: return KeyCode::P;
    case SDL_SCANCODE_Q: return KeyCode::Q;
    case SDL_SCANCODE_R: return KeyCode::R;
    case SDL_SCANCODE_S: return KeyCode::S;
    case SDL_SCANCODE_T: return KeyCode::T;
    case SDL_SCANCODE_U: return KeyCode::U;
    case SDL_SCANCODE_V: return KeyCode::V;
    case SDL_SCANCODE_W: return KeyCode::W;
    case SDL_SCANCODE_X: return KeyCode::X;
    case SDL_SCANCODE_Y: return KeyCode::Y;
    case SDL_SCANCODE_Z: return KeyCode::Z;
    // These are the digits of the top row. Keypad digits have scancodes of their own and no case
    // here, so they end as None.
    case SDL_SCANCODE_1: return KeyCode::Alpha1;
    case SDL_SCANCODE_2: return KeyCode::Alpha2;
    case SDL_SCANCODE_3: return KeyCode::Alpha3;
    case SDL_SCANCODE_4: return KeyCode::Alpha4;
    case SDL_SCANCODE_5: return KeyCode::Alpha5;
    case SDL_SCANCODE_6: return KeyCode::Alpha6;
    case SDL_SCANCODE_7: return KeyCode::Alpha7;
    case SDL_SCANCODE_8: return KeyCode::Alpha8;
    case SDL_SCANCODE_9: return KeyCode::Alpha9;
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_F1: return KeyCode::F1;
    case SDL_SCANCODE_F2: return KeyCode::F2;
    case SDL_SCANCODE_F3: return KeyCode::F3;
    case SDL_SCANCODE_F4: return KeyCode::F4;
    case SDL_SCANCODE_F5: return KeyCode::F5;
    case SDL_SCANCODE_F6: return KeyCode::F6;
    case SDL_SCANCODE_F7: return KeyCode::F7;
    case SDL_SCANCODE_F8: return KeyCode::F8;
    case SDL_SCANCODE_F9: return KeyCode::F9;
    case SDL_SCANCODE_F10: return KeyCode::F10;
    case SDL_SCANCODE_F11: return KeyCode::F11;
    case SDL_SCANCODE_F12: return KeyCode::F12;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_RETURN: return KeyCode::Return;
    // Both Enter keys give Return, so code that listens for Return serves either one but cannot
    // tell which was pressed.
    case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_DELETE: return KeyCode::Delete;
    case SDL_SCANCODE_INSERT: return KeyCode::Insert;
    case SDL_SCANCODE_HOME: return KeyCode::Home;
    case SDL_SCANCODE_END: return KeyCode::End;
    case SDL_SCANCODE_PAGEUP: return KeyCode::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return KeyCode::PageDown;
    // Left and right modifiers stay separate codes; code that wants either Shift has to ask for
    // both.
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
    case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
    case SDL_SCANCODE_GRAVE: return KeyCode::BackQuote;
    case SDL_SCANCODE_MINUS: return KeyCode::Minus;
    case SDL_SCANCODE_EQUALS: return KeyCode::Equals;
    case SDL_SCANCODE_LEFTBRACKET: return KeyCode::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return KeyCode::RightBracket;
    case SDL_SCANCODE_SEMICOLON: return KeyCode::Semicolon;
    case SDL_SCANCODE_APOSTROPHE: return KeyCode::Quote;
    case SDL_SCANCODE_COMMA: return KeyCode::Comma;
    case SDL_SCANCODE_PERIOD: return KeyCode::Period;
    case SDL_SCANCODE_SLASH: return KeyCode::Slash;
    case SDL_SCANCODE_BACKSLASH: return KeyCode::Backslash;
    // Android's back button reaches SDL as this scancode. It keeps a code apart from Escape, so a
    // screen that should close on both must listen for both.
    case SDL_SCANCODE_AC_BACK: return KeyCode::AppBack;
    // Keys such as Caps Lock or F13 land here. Platform feeds None to Input like other codes,
    // without a check of its own.
    default: return KeyCode::None;
  }
}

// SDL names the face buttons after the Xbox pad, while KeyCode names them by compass position: A
// is the bottom button, hence South. Platform releases a removed pad's buttons by walking the
// KeyCode values from GamepadSouth to DPadRight, so a code added here must lie in that range or it
// stays held after an unplug.
KeyCode KeyFromGamepadButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return KeyCode::GamepadSouth;
    case SDL_CONTROLLER_BUTTON_B: return KeyCode::GamepadEast;
    case SDL_CONTROLLER_BUTTON_X: return KeyCode::GamepadWest;
    case SDL_CONTROLLER_BUTTON_Y: return KeyCode::GamepadNorth;
    // Platform feeds Escape as well for this button, so one press of Start sets two key codes.
    case SDL_CONTROLLER_BUTTON_START: return KeyCode::GamepadStart;
    case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::GamepadBack;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::GamepadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::GamepadRightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::DPadRight;
    // Stick clicks and the guide button end here. The analog triggers never come this way, since
    // SDL reports them as axes.
    default: return KeyCode::None;
  }
}

}  // namespace engine
