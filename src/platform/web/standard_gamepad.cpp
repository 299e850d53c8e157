// The standard mapping's button order: A, B, X, Y, the shoulders, the triggers, Back, Start,
// the stick presses, then the d-pad's up, down, left and right.
#include "platform/web/standard_gamepad.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

struct IndexOf {
  int index;
  PadButton button;
};

constexpr IndexOf kButtons[] = {
    {0, PadButton::A},
    {1, PadButton::B},
    {2, PadButton::X},
    {3, PadButton::Y},
    {4, PadButton::LeftShoulder},
    {5, PadButton::RightShoulder},
    {8, PadButton::Back},
    {9, PadButton::Start},
    {12, PadButton::DpadUp},
    {13, PadButton::DpadDown},
    {14, PadButton::DpadLeft},
    {15, PadButton::DpadRight},
};

// -1..1 to the shared range; anything else a page might hand over (NaN, beyond 1) is held to it.
int Axis(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<int>(std::lround(std::clamp(value, -1.0, 1.0) * 32767));
}

}  // namespace

PadState PadStateOf(const StandardGamepadReading& reading) {
  PadState state;
  for (const IndexOf& button : kButtons)
    state.Set(button.button, ((reading.pressed >> button.index) & 1U) != 0);
  state.stickX = Axis(reading.axisX);
  state.stickY = Axis(reading.axisY);
  return state;
}

}  // namespace platform
