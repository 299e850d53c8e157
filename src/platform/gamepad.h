// Gamepads as one more source of key states: what the pads hold, turned into the keys of the
// screen shown through one table shared by every backend.
#pragma once

#include <bitset>
#include <cstdint>
#include <span>
#include <string>

#include "platform/keyboard.h"

namespace platform {

// The buttons of a pad in the standard layout (A at the bottom of the four, Back left of the
// centre, Start right of it). Backends set bit (1 << button) of PadState::buttons.
enum class PadButton : int {
  A,
  B,
  X,
  Y,
  LeftShoulder,
  RightShoulder,
  Back,
  Start,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
};

// What one pad holds at a moment.
struct PadState {
  std::uint32_t buttons = 0;
  // The left stick, from -32768 to 32767 on each axis; y grows downwards.
  int stickX = 0;
  int stickY = 0;

  void Set(PadButton button, bool down) {
    const std::uint32_t bit = 1U << static_cast<int>(button);
    buttons = down ? (buttons | bit) : (buttons & ~bit);
  }
};

// Within this distance of its centre the stick counts as let go, so a worn stick that rests
// a little off centre does not steer the ship.
inline constexpr int kStickDeadZone = 8000;

// Which keys the pad gives: play (fire keys) or a menu or prompt (Enter and Esc).
enum class PadScreen { Menu, Play };
// The game says when play begins and ends; every other screen is a menu or a prompt.
void SetPadScreen(PadScreen screen);
PadScreen CurrentPadScreen();

// The name of the pad in use for the help screen, empty when none is connected; the backend
// that reads the pads keeps it current. It is kept to printable ASCII and 60 characters.
void SetGamepadName(std::string name);
const std::string& GamepadName();

// Turns the pads' states into presses and releases of keys. A key is down while any input of
// any pad that gives it is held, so two pads, or the d-pad and the stick, share it. An input
// held while the screen changes to one where it gives another key gives nothing until it is
// let go: the button that fired the last shot does not also answer the game over.
class PadKeys {
 public:
  // Takes in what the connected pads hold now, one state each (none when no pad is
  // connected, which releases every key the pads held).
  void Update(std::span<const PadState> pads, Keyboard& keys);

 private:
  // Inputs held at the last update: a bit per PadButton, then the stick's four directions.
  std::uint32_t held_ = 0;
  std::uint32_t ignored_ = 0;  // held across a change of screen, until let go
  PadScreen screen_ = PadScreen::Menu;
  std::bitset<256> down_;  // keys the pads hold down
};

}  // namespace platform
