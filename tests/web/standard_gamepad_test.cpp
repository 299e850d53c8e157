// Pads of the Gamepad API's standard mapping, as the page reads them, in the shared layout.
#include "platform/web/standard_gamepad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using platform::PadButton;
using platform::StandardGamepadReading;

// One row of the table. The reading's braces hold the pad's button mask, then the stick's x and y
// as doubles; the buttons field after it holds the same presses as bits of the shared layout.
struct StandardCase {
  const char* name;
  StandardGamepadReading reading;
  std::uint32_t buttons;  // expected PadState bits
  int stickX;
  int stickY;
};

// The two helpers keep the two numberings apart: Bit takes an enumerator of the shared layout,
// Index a button number as the page reports it. Index(8) is 0x100, and the table expects it to
// come out as Bit(PadButton::Back), wherever that bit lies.
constexpr std::uint32_t Bit(PadButton button) { return 1U << static_cast<int>(button); }
constexpr std::uint32_t Index(int i) { return 1U << i; }

class StandardGamepadTest : public ::testing::TestWithParam<StandardCase> {};

TEST_P(StandardGamepadTest, ButtonsAndStick) {
  const StandardCase& c = GetParam();
  const platform::PadState state = platform::PadStateOf(c.reading);
  EXPECT_EQ(state.buttons, c.buttons);
  EXPECT_EQ(state.stickX, c.stickX);
  EXPECT_EQ(state.stickY, c.stickY);
}

// The stick scales evenly both ways, so -1.0 gives -32767 and not -32768. A value past the range
// is clamped, 7.5 to 32767, and NaN counts as a centred stick.
const StandardCase kCases[] = {
    {"FaceButtonsAndShoulders",
     {Index(0) | Index(1) | Index(2) | Index(3) | Index(4) | Index(5), 0, 0},
     Bit(PadButton::A) | Bit(PadButton::B) | Bit(PadButton::X) | Bit(PadButton::Y) |
         Bit(PadButton::LeftShoulder) | Bit(PadButton::RightShoulder),
     0,
     0},
    {"BackStartAndDpad",
     {Index(8) | Index(9) | Index(12) | Index(13) | Index(14) | Index(15), 0, 0},
     Bit(PadButton::Back) | Bit(PadButton::Start) | Bit(PadButton::DpadUp) |
         Bit(PadButton::DpadDown) | Bit(PadButton::DpadLeft) | Bit(PadButton::DpadRight),
     0,
     0},
    // Triggers, stick presses and the home button give nothing.
    {"UnusedButtons", {Index(6) | Index(7) | Index(10) | Index(11) | Index(16), 0, 0}, 0, 0, 0},
    {"StickFullRange", {0, -1.0, 1.0}, 0, -32767, 32767},
    {"StickBeyondItsRangeOrNotANumber",
     {0, 7.5, std::numeric_limits<double>::quiet_NaN()},
     0,
     32767,
     0},
};

INSTANTIATE_TEST_SUITE_P(Table, StandardGamepadTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
