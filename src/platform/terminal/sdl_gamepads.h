// The terminal backend's gamepads through SDL2's game-controller API: no window, SDL's
// controller database, pads opened when present and when plugged in during the game.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>

#include "platform/gamepad.h"
#include "platform/keyboard.h"

namespace platform {

class SdlGamepads {
 public:
  SdlGamepads();
  ~SdlGamepads();
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;

  // Reads the pads into `keys`; called with the backend's other input, at most once a
  // millisecond. SDL is started at the first call; without SDL's joystick support nothing
  // is ever done again. While no pad is open, a new one is looked for every kLookMs only.
  void TakeInput(std::int64_t nowMs, Keyboard& keys);
  // A pad is open: a blocking wait should look at it again soon.
  bool Connected() const;

  static constexpr std::int64_t kLookMs = 100;

 private:
  struct Controllers;
  std::unique_ptr<Controllers> controllers_;
  PadKeys padKeys_;
  enum class Sdl { Untried, Started, Failed } sdl_ = Sdl::Untried;
  // When to look for pads again while none is open; the first call always looks.
  std::int64_t nextLookMs_ = std::numeric_limits<std::int64_t>::min();
};

}  // namespace platform
