// Console input records of the win32 backend turned into key state and typed bytes.
#include "platform/win32/console_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/virtual_keys.h"

namespace {

using platform::ConsoleInputEvent;
using Kind = ConsoleInputEvent::Kind;

constexpr int kVkHome = 0x24;

// The defaults describe a key that carries no character, pressed once, without the enhanced flag.
// Down(VK_UP) is thus both what keypad 8 sends with NumLock off and what an arrow sends on a
// console that never sets the flag.
ConsoleInputEvent Down(int vk, char16_t ch = 0, int repeat = 1, bool enhanced = false) {
  ConsoleInputEvent e;
  e.kind = Kind::Key;
  e.keyDown = true;
  e.vk = vk;
  e.ch = ch;
  e.repeatCount = repeat;
  e.enhanced = enhanced;
  return e;
}

// Takes the enhanced flag as well, so that a release can describe the same physical key as its
// press.
ConsoleInputEvent Up(int vk, bool enhanced = false) {
  ConsoleInputEvent e = Down(vk, 0, 1, enhanced);
  e.keyDown = false;
  return e;
}

ConsoleInputEvent Focus(bool focused) {
  ConsoleInputEvent e;
  e.kind = Kind::Focus;
  e.focused = focused;
  return e;
}

// The enhanced Right arrow pressed and let go: shows that this console marks enhanced keys.
std::vector<ConsoleInputEvent> AfterArrow(std::vector<ConsoleInputEvent> events) {
  // The pair goes in front because the input must have seen an enhanced key before the events
  // under test. It types nothing and leaves the arrow up, but adds one to the press count:
  // EnhancedArrowStaysAnArrow expects 2 for its single press.
  events.insert(events.begin(),
                {Down(platform::VK_RIGHT, 0, 1, true), Up(platform::VK_RIGHT, true)});
  return events;
}

// The typed text and the press count are compared whole, but of the keys only those listed in down
// and notDown are checked; a key in neither list may be in any state unnoticed.
struct Case {
  const char* name;
  std::vector<ConsoleInputEvent> events;
  std::string typed;         // the character queue afterwards
  std::vector<int> down;     // keys down afterwards
  std::vector<int> notDown;  // keys that must not be down
  // Auto-repeats count too: one record with a repeat count of 3 adds 3. Releases and focus changes
  // add nothing.
  std::uint64_t presses;     // key presses counted
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// It makes a failure show the row's name instead of a dump of the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class ConsoleInputTest : public ::testing::TestWithParam<Case> {};

TEST_P(ConsoleInputTest, RecordsGiveKeyStateAndTypedBytes) {
  const Case& c = GetParam();
  platform::ConsoleInput input;
  platform::Keyboard keys;
  // One input object takes the whole sequence, since what an earlier record showed about the
  // console decides how a later arrow is read.
  for (const ConsoleInputEvent& e : c.events) input.Apply(e, keys);
  std::string typed;
  while (keys.CharWaiting()) typed += static_cast<char>(keys.PopChar());
  EXPECT_EQ(typed, c.typed);
  for (int vk : c.down) EXPECT_TRUE(keys.IsDown(vk)) << "vk " << vk;
  for (int vk : c.notDown) EXPECT_FALSE(keys.IsDown(vk)) << "vk " << vk;
  EXPECT_EQ(keys.PressCount(), c.presses);
}

using namespace platform;

// A focus loss lets go of the keys but takes back nothing already typed or counted: the space
// stays in the queue and both presses stand. The last two rows differ in what came before: once an
// enhanced key has been seen, an arrow with the flag stays an arrow, while on a console that has
// shown none, an arrow without it does too.
INSTANTIATE_TEST_SUITE_P(
    Records, ConsoleInputTest,
    ::testing::Values(
        Case{"EnterTypesNewline", {Down(VK_RETURN, u'\r')}, "\n", {VK_RETURN}, {}, 1},
        Case{"BackspaceTypesBackspace", {Down(VK_BACK, 0x08)}, "\x08", {VK_BACK}, {}, 1},
        Case{"EscWithItsCharacter", {Down(VK_ESCAPE, 0x1B)}, "\x1b", {VK_ESCAPE}, {}, 1},
        Case{"EscWithoutCharacterAsWineSendsIt", {Down(VK_ESCAPE, 0)}, "\x1b", {VK_ESCAPE}, {}, 1},
        Case{"RepeatCountThreeIsThreePresses", {Down('A', u'a', 3)}, "aaa", {'A'}, {}, 3},
        Case{"KeyUpReleases", {Down('A', u'a'), Up('A')}, "a", {}, {'A'}, 1},
        Case{"FocusLossReleasesEveryKey",
             {Down(VK_UP, 0, 1, true), Down(VK_SPACE, u' '), Focus(false)},
             " ",
             {},
             {VK_UP, VK_SPACE},
             2},
        Case{
            "FocusGainChangesNothing", {Down(VK_SPACE, u' '), Focus(true)}, " ", {VK_SPACE}, {}, 1},
        Case{"CtrlLetterTypesNothing", {Down('C', 0x03)}, "", {'C'}, {}, 1},
        Case{"LatinLetterTypesItsCodePageByte",
             {Down(VK_OEM_OTHER, u'\u00e9')},
             "\x82",
             {VK_OEM_OTHER},
             {},
             1},
        Case{"CharacterOutsideTheCodePageTypesTheSubstitute",
             {Down(VK_OEM_OTHER, u'\u65e5')},
             "\x1a",
             {VK_OEM_OTHER},
             {},
             1},
        Case{"KeypadDigitWithNumLockOn", {Down(VK_NUMPAD8, u'8')}, "8", {VK_NUMPAD8}, {VK_UP}, 1},
        Case{"EnhancedArrowStaysAnArrow",
             AfterArrow({Down(VK_UP, 0, 1, true)}),
             "",
             {VK_UP},
             {VK_NUMPAD8},
             2},
        Case{"ArrowOfAConsoleWithoutEnhancedFlags", {Down(VK_UP)}, "", {VK_UP}, {VK_NUMPAD8}, 1}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// With NumLock off the keypad sends the codes of the separate block without the enhanced flag;
// each stands for one keypad digit, and only that one is down.
TEST(ConsoleInput, EveryKeypadKeyWithNumLockOffIsItsDigit) {
  struct Row {
    int vk;
    int digit;
  };
  // The codes are those of the separate block, each paired with the digit on the same keypad key.
  const Row rows[] = {
      {0x2D, 0} /* Insert */,   {0x23, 1} /* End */,  {VK_DOWN, 2},
      {0x22, 3} /* Page Down */, {VK_LEFT, 4},         {0x0C, 5} /* Clear */,
      {VK_RIGHT, 6},             {kVkHome, 7},         {VK_UP, 8},
      {0x21, 9} /* Page Up */,
  };
  // Fresh objects for each row, so no key held in one row can show up as down in the next.
  for (const Row& row : rows) {
    platform::ConsoleInput input;
    platform::Keyboard keys;
    for (const ConsoleInputEvent& e : AfterArrow({Down(row.vk)})) input.Apply(e, keys);
    // All ten digits are looked at, so a second keypad key going down fails as well as a wrong
    // one: for VK_LEFT, digit 4 must be down and the other nine up.
    for (int digit = 0; digit <= 9; ++digit) {
      EXPECT_EQ(keys.IsDown(VK_NUMPAD0 + digit), digit == row.digit)
          << "vk 0x" << std::hex << row.vk << ", keypad " << std::dec << digit;
    }
    EXPECT_FALSE(keys.IsDown(row.vk)) << "vk 0x" << std::hex << row.vk;
    // The release arrives with the same plain code as the press, so it has to be turned into the
    // same digit, or the keypad key would stay down.
    input.Apply(Up(row.vk), keys);
    EXPECT_FALSE(keys.IsDown(VK_NUMPAD0 + row.digit)) << "released, vk 0x" << std::hex << row.vk;
  }
}

TEST(ConsoleInput, OtherRecordsChangeNothing) {
  platform::ConsoleInput input;
  platform::Keyboard keys;
  // An event left at its defaults must neither count as a press nor queue a character.
  input.Apply(ConsoleInputEvent{}, keys);
  EXPECT_EQ(keys.PressCount(), 0u);
  EXPECT_FALSE(keys.CharWaiting());
}

}  // namespace
