#pragma once
// How the autoplay bot presses interface buttons: like a player, with a tap
// at the button's centre on screen, which the interface routes through its
// pointer events to whatever lies on top there. Nothing calls a handler.

namespace engine {
class Button;
}

namespace BotPointer {

// The finger the bot's taps use (apart from the joystick's).
constexpr int kFinger = 5;

// True when the button is active, pressable and its centre is on screen.
bool CanPress(const engine::Button* button);
// Queues a tap at the button's centre (down in the next frame, up in the
// one after); false, with nothing queued, when the button cannot be pressed.
bool Press(const engine::Button* button);

}  // namespace BotPointer
