// XInput pad states, as XInputGetState reports them, turned into key states through the
// shared pad mapping.
#include "platform/win32/xinput_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/gamepad.h"
#include "platform/keyboard.h"
#include "platform/virtual_keys.h"

namespace {

using platform::PadScreen;
using platform::XInputReading;
namespace xi = platform::xinput;

// Table-driven check of the path from a raw XInput reading to game keys. Each case sets the pad
// screen, converts its reading with PadStateOf, lets PadKeys write the result into a fresh
// Keyboard, and compares that with the keys the case lists. Listed keys must be down and the other
// watched keys up, so a stray key fails a case as surely as a missing one.
struct XInputCase {
  const char* name;
  PadScreen screen;
  XInputReading reading;
  std::vector<int> down;
};

// A key outside this list is not checked, even if a case names it in `down`, so a new key in the
// table has to be added here too.
constexpr int kPadKeys[] = {platform::VK_UP,      platform::VK_DOWN,    platform::VK_LEFT,
                            platform::VK_RIGHT,   platform::VK_SPACE,   platform::VK_NUMPAD5,
                            platform::VK_NUMPAD7, platform::VK_NUMPAD9, platform::VK_NUMPAD4,
                            platform::VK_NUMPAD2, platform::VK_ESCAPE,  platform::VK_RETURN};

class XInputStateTest : public ::testing::TestWithParam<XInputCase> {};

TEST_P(XInputStateTest, GivesTheKeysOfTheScreen) {
  const XInputCase& c = GetParam();
  platform::Keyboard keys;
  platform::PadKeys padKeys;
  // The screen has to be chosen before Update, because the same button means different things: kB
  // is among the fire buttons in Play, yet the Menu case with kB expects only Return and Escape.
  platform::SetPadScreen(c.screen);
  const std::vector<platform::PadState> pads = {platform::PadStateOf(c.reading)};
  padKeys.Update(pads, keys);
  platform::SetPadScreen(PadScreen::Menu);
  for (const int vk : kPadKeys) {
    const bool expected = std::find(c.down.begin(), c.down.end(), vk) != c.down.end();
    EXPECT_EQ(keys.IsDown(vk), expected) << "key 0x" << std::hex << vk;
  }
}

// Stick values follow the buttons, x before y: {0, -20000, 20000} is left and up. The
// full-deflection case uses both ends of the 16-bit range, where -32768 has no positive
// counterpart.
const XInputCase kCases[] = {
    {"Dpad",
     PadScreen::Play,
     {xi::kDpadUp | xi::kDpadRight, 0, 0},
     {platform::VK_UP, platform::VK_RIGHT}},
    {"FireButtons",
     PadScreen::Play,
     {static_cast<std::uint16_t>(xi::kA | xi::kB | xi::kX | xi::kY | xi::kLeftShoulder |
                                 xi::kRightShoulder),
      0, 0},
     {platform::VK_SPACE, platform::VK_NUMPAD5, platform::VK_NUMPAD7, platform::VK_NUMPAD9,
      platform::VK_NUMPAD4, platform::VK_NUMPAD2}},
    {"BackInPlay", PadScreen::Play, {xi::kBack, 0, 0}, {platform::VK_ESCAPE}},
    {"MenuConfirmAndBack",
     PadScreen::Menu,
     {static_cast<std::uint16_t>(xi::kStart | xi::kB), 0, 0},
     {platform::VK_RETURN, platform::VK_ESCAPE}},
    // XInput's stick grows upwards: pushed up it is the up arrow.
    {"StickUpAndLeft", PadScreen::Play, {0, -20000, 20000}, {platform::VK_UP, platform::VK_LEFT}},
    {"StickFullyDownAndRight",
     PadScreen::Play,
     {0, 32767, -32768},
     {platform::VK_DOWN, platform::VK_RIGHT}},
    {"StickInsideTheDeadZone", PadScreen::Play, {0, 7000, -7000}, {}},
    // Pressing a thumbstick in gives nothing.
    {"ThumbPresses", PadScreen::Play, {0x0040 | 0x0080, 0, 0}, {}},
};

INSTANTIATE_TEST_SUITE_P(Table, XInputStateTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
