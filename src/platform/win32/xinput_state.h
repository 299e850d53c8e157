// An XInput pad's state, as XInputGetState reports it, turned into the shared pad state.
#pragma once

#include <cstdint>

#include "platform/gamepad.h"

namespace platform {

// The fields of XInput's gamepad state that the game reads; the win32 backend copies them
// from what it reads, tests fill them by hand.
struct XInputReading {
  std::uint16_t buttons = 0;  // XInput's button bits
  std::int16_t thumbLX = 0;   // left stick, right is positive
  std::int16_t thumbLY = 0;   // left stick, up is positive
};

// XInput's documented button bits.
namespace xinput {
inline constexpr std::uint16_t kDpadUp = 0x0001;
inline constexpr std::uint16_t kDpadDown = 0x0002;
inline constexpr std::uint16_t kDpadLeft = 0x0004;
inline constexpr std::uint16_t kDpadRight = 0x0008;
inline constexpr std::uint16_t kStart = 0x0010;
inline constexpr std::uint16_t kBack = 0x0020;
inline constexpr std::uint16_t kLeftShoulder = 0x0100;
inline constexpr std::uint16_t kRightShoulder = 0x0200;
inline constexpr std::uint16_t kA = 0x1000;
inline constexpr std::uint16_t kB = 0x2000;
inline constexpr std::uint16_t kX = 0x4000;
inline constexpr std::uint16_t kY = 0x8000;
}  // namespace xinput

PadState PadStateOf(const XInputReading& reading);

}  // namespace platform
