#pragma once
// How SDL's keys and gamepad buttons map onto the game's KeyCode.

#include <SDL.h>

#include "engine/input/KeyCode.h"

namespace engine {

// KeyCode::None for keys the game does not know.
KeyCode KeyFromScancode(SDL_Scancode scancode);
KeyCode KeyFromGamepadButton(Uint8 button);

}  // namespace engine
