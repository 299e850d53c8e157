// A pad of the Gamepad API's standard mapping, as the page reads it, in the shared pad layout.
#pragma once

#include <cstdint>

#include "platform/gamepad.h"

namespace platform {

// What the page reads of one pad: bit i of `pressed` is buttons[i].pressed, and the left
// stick's axes[0] and axes[1] from -1 to 1 (y grows downwards).
struct StandardGamepadReading {
  std::uint32_t pressed = 0;
  double axisX = 0;
  double axisY = 0;
};

PadState PadStateOf(const StandardGamepadReading& reading);

}  // namespace platform
