// The win32 backend's gamepads through XInput, loaded at run time, so a Windows without
// xinput1_4.dll still starts and simply has no pads.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/gamepad.h"
#include "platform/keyboard.h"

namespace platform {

class XInputPads {
 public:
  XInputPads();
  ~XInputPads();
  XInputPads(const XInputPads&) = delete;
  XInputPads& operator=(const XInputPads&) = delete;

  // Reads the pads into `keys`; called with the console input, at most once a millisecond.
  // A connected slot is read every call; an empty one every kEmptySlotMs only, as asking an
  // empty slot is slow.
  void TakeInput(std::int64_t nowMs, Keyboard& keys);
  // A pad is connected: a blocking wait should look at it again soon.
  bool Connected() const;

  static constexpr std::int64_t kEmptySlotMs = 1000;
  static constexpr int kSlots = 4;  // XInput's user indexes 0 to 3

 private:
  void* library_ = nullptr;       // xinput1_4.dll's module handle
  void (*getState_)() = nullptr;  // its XInputGetState, of the type the .cpp gives it
  std::array<bool, kSlots> connected_{};
  std::array<std::int64_t, kSlots> nextEmptyLookMs_{};
  std::vector<PadState> states_;
  PadKeys padKeys_;
};

}  // namespace platform
