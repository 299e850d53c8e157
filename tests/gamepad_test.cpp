// The gamepad mapping: what a pad's buttons and stick give as key states and typed bytes, in
// play and in menus, and that a pad types nothing into a line being read.
#include "platform/gamepad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/system.h"
#include "platform/virtual_keys.h"
#include "support/virtual_console_test.h"

namespace {

using platform::PadButton;
using platform::PadScreen;
using platform::PadState;

// Fields not passed keep what a default PadState holds. Going by the table below, negative stickX
// is left and positive stickY is down: Pad({}, -20000, 20000) steers left and down.
PadState Pad(std::initializer_list<PadButton> buttons, int stickX = 0, int stickY = 0) {
  PadState pad;
  for (const PadButton button : buttons) pad.Set(button, true);
  pad.stickX = stickX;
  pad.stickY = stickY;
  return pad;
}

// What the connected pads hold at one update, on the screen shown then.
struct Step {
  PadScreen screen;
  // An empty list is an update with no pad connected, which must let go of all that the pads held
  // before.
  std::vector<PadState> pads;
};

// One row of the table. Its steps run in order on one PadKeys and one Keyboard, so a later step
// tests the change from the step before it and not just a state on its own.
struct MappingCase {
  const char* name;
  std::vector<Step> steps;
  // Complete for kPadKeys: a key of that list not named here must be up. The order does not
  // matter.
  std::vector<int> down;  // keys down after the last step
  std::string typed;      // bytes typed over all steps
};

// Every key a pad can give.
constexpr int kPadKeys[] = {platform::VK_UP,      platform::VK_DOWN,    platform::VK_LEFT,
                            platform::VK_RIGHT,   platform::VK_SPACE,   platform::VK_NUMPAD5,
                            platform::VK_NUMPAD7, platform::VK_NUMPAD9, platform::VK_NUMPAD4,
                            platform::VK_NUMPAD2, platform::VK_ESCAPE,  platform::VK_RETURN};

constexpr auto kPlay = PadScreen::Play;
constexpr auto kMenu = PadScreen::Menu;

class GamepadMappingTest : public ::testing::TestWithParam<MappingCase> {};

// Plays the steps, then compares the whole set of pad keys and the whole typed string, so a key
// too many fails the row just as a missing one does.
TEST_P(GamepadMappingTest, GivesTheKeysOfTheScreen) {
  const MappingCase& c = GetParam();
  platform::Keyboard keys;
  platform::PadKeys padKeys;
  for (const Step& step : c.steps) {
    // Update is not told the screen, so it has to be set first for the step to be mapped by the
    // right one.
    platform::SetPadScreen(step.screen);
    padKeys.Update(step.pads, keys);
  }
  // The screen setting is not part of the local objects and would outlive this row, so each row
  // ends on the menu.
  platform::SetPadScreen(kMenu);
  for (const int vk : kPadKeys) {
    const bool expected = std::find(c.down.begin(), c.down.end(), vk) != c.down.end();
    EXPECT_EQ(keys.IsDown(vk), expected) << "key 0x" << std::hex << vk;
  }
  // Nothing is drained between steps, so a confirm repeated on each update would show up here as
  // "\n\n" instead of "\n".
  std::string typed;
  while (keys.CharWaiting()) typed += static_cast<char>(keys.PopChar());
  EXPECT_EQ(typed, c.typed);
}

// Rows of several steps test what carries over. In ButtonHeldIntoTheMenuWaitsForANewPress, A held
// from play gives neither VK_RETURN nor "\n" in the menu, while the arrow, the same key on both
// screens, stays down. In TwoPadsShareAKey the second pad goes, so its up arrow is released, but
// VK_SPACE stays because the first pad still holds A.
const MappingCase kMappingCases[] = {
    {"HeldDpadIsAHeldArrowPressedOnce",
     {{kPlay, {Pad({PadButton::DpadUp})}}, {kPlay, {Pad({PadButton::DpadUp})}}},
     {platform::VK_UP},
     ""},
    {"StickPastTheDeadZoneSteers",
     {{kPlay, {Pad({}, -20000, 20000)}}},
     {platform::VK_LEFT, platform::VK_DOWN},
     ""},
    {"StickInsideTheDeadZoneGivesNothing", {{kPlay, {Pad({}, 7000, -7000)}}}, {}, ""},
    {"TwoFireButtonsAtOnce",
     {{kPlay, {Pad({PadButton::A, PadButton::B})}}},
     {platform::VK_SPACE, platform::VK_NUMPAD5},
     ""},
    {"FaceAndShoulderShots",
     {{kPlay,
       {Pad({PadButton::X, PadButton::Y, PadButton::LeftShoulder, PadButton::RightShoulder})}}},
     {platform::VK_NUMPAD7, platform::VK_NUMPAD9, platform::VK_NUMPAD4, platform::VK_NUMPAD2},
     ""},
    {"BackLeavesTheGame", {{kPlay, {Pad({PadButton::Back})}}}, {platform::VK_ESCAPE}, "\x1b"},
    {"StartDoesNothingInPlay", {{kPlay, {Pad({PadButton::Start})}}}, {}, ""},
    {"MenuAConfirmsOncePerPress",
     {{kMenu, {Pad({PadButton::A})}},
      {kMenu, {Pad({PadButton::A})}},
      {kMenu, {Pad({PadButton::A})}}},
     {platform::VK_RETURN},
     "\n"},
    {"MenuStartConfirmsAndBGoesBack",
     {{kMenu, {Pad({PadButton::Start, PadButton::B})}}},
     {platform::VK_RETURN, platform::VK_ESCAPE},
     "\n\x1b"},
    {"MenuFireButtonsGiveNothing",
     {{kMenu,
       {Pad({PadButton::X, PadButton::Y, PadButton::LeftShoulder, PadButton::RightShoulder})}}},
     {},
     ""},
    {"ReleaseReleasesTheKey",
     {{kPlay, {Pad({PadButton::A, PadButton::DpadLeft})}}, {kPlay, {Pad({PadButton::DpadLeft})}}},
     {platform::VK_LEFT},
     ""},
    {"UnplugReleasesEverything",
     {{kPlay, {Pad({PadButton::A, PadButton::DpadRight}, 0, 30000)}}, {kPlay, {}}},
     {},
     ""},
    {"KeyStaysWhileAnotherInputGivesIt",
     {{kPlay, {Pad({PadButton::DpadLeft}, -30000)}}, {kPlay, {Pad({}, -30000)}}},
     {platform::VK_LEFT},
     ""},
    {"TwoPadsShareAKey",
     {{kPlay, {Pad({PadButton::A}), Pad({PadButton::A, PadButton::DpadUp})}},
      {kPlay, {Pad({PadButton::A})}}},
     {platform::VK_SPACE},
     ""},
    {"ButtonHeldIntoTheMenuWaitsForANewPress",
     {{kPlay, {Pad({PadButton::A, PadButton::DpadDown})}},
      {kMenu, {Pad({PadButton::A, PadButton::DpadDown})}}},
     {platform::VK_DOWN},
     ""},
    {"ButtonPressedAgainAfterTheChangeActs",
     {{kPlay, {Pad({PadButton::A})}},
      {kMenu, {Pad({PadButton::A})}},
      {kMenu, {}},
      {kMenu, {Pad({PadButton::A})}}},
     {platform::VK_RETURN},
     "\n"},
};

// The row's name becomes part of the test's name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, GamepadMappingTest, ::testing::ValuesIn(kMappingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A virtual platform whose pad is read at every intake, as a backend reads its pads.
class PadPlatform : public platform::VirtualPlatform {
 public:
  // The base intake still has to run, since this override replaces it. The pads then feed the same
  // Keyboard that the platform hands out.
  void TakeInput() override {
    VirtualPlatform::TakeInput();
    padKeys_.Update(pads, Keys());
  }
  // Stays as assigned until a script callback replaces it, so a button is held across all intakes
  // in between.
  std::vector<PadState> pads;

 private:
  // Kept between intakes: telling a new press from a held button needs the earlier updates.
  platform::PadKeys padKeys_;
};

// The script types "ace" without a line end, so getline can return only once the pad's A at 300
// confirms. The arrow, stick, X and B given at 100 must neither add a byte to the line nor end it.
TEST(GamepadLineTest, APadTypesNothingIntoALineAndConfirmingEndsIt) {
  ResetProcessState();
  PadPlatform p;
  platform::Install(&p);
  p.TypeAt(10, "ace");
  p.CallAt(100, [&] { p.pads = {Pad({PadButton::DpadLeft, PadButton::X, PadButton::B}, 30000)}; });
  p.CallAt(200, [&] { p.pads = {}; });
  p.CallAt(300, [&] { p.pads = {Pad({PadButton::A})}; });
  std::string line;
  std::getline(platform::ConsoleIn(), line);
  EXPECT_EQ(line, "ace");
  // The platform was installed by address and p is local, so it is taken out before p is
  // destroyed.
  platform::Install(nullptr);
  ResetProcessState();
}

}  // namespace
