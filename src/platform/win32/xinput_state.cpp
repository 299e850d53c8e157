// XInput's button bits and stick axes in the shared pad layout.
#include "platform/win32/xinput_state.h"

namespace platform {
namespace {

struct BitOf {
  std::uint16_t bit;
  PadButton button;
};

constexpr BitOf kBits[] = {
    {xinput::kDpadUp, PadButton::DpadUp},
    {xinput::kDpadDown, PadButton::DpadDown},
    {xinput::kDpadLeft, PadButton::DpadLeft},
    {xinput::kDpadRight, PadButton::DpadRight},
    {xinput::kStart, PadButton::Start},
    {xinput::kBack, PadButton::Back},
    {xinput::kLeftShoulder, PadButton::LeftShoulder},
    {xinput::kRightShoulder, PadButton::RightShoulder},
    {xinput::kA, PadButton::A},
    {xinput::kB, PadButton::B},
    {xinput::kX, PadButton::X},
    {xinput::kY, PadButton::Y},
};

}  // namespace

PadState PadStateOf(const XInputReading& reading) {
  PadState state;
  for (const BitOf& bit : kBits) state.Set(bit.button, (reading.buttons & bit.bit) != 0);
  state.stickX = reading.thumbLX;
  // XInput's y grows upwards, the shared one downwards; -32768 turned over stays in range.
  state.stickY = reading.thumbLY == -32768 ? 32767 : -reading.thumbLY;
  return state;
}

}  // namespace platform
