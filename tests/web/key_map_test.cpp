// The browser key table: codes to virtual keys, key names to typed bytes, and the key
// state the events leave behind.
#include "platform/web/key_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/virtual_keys.h"

namespace platform {
namespace {

TEST(VirtualKeyForCodeTest, MapsTheGamesKeys) {
  struct Case {
    const char* code;
    int vk;
  };
  const Case cases[] = {
      {"KeyA", 'A'},           {"KeyZ", 'Z'},           {"KeyT", 'T'},
      {"Digit0", '0'},         {"Digit9", '9'},         {"ArrowUp", VK_UP},
      {"ArrowDown", VK_DOWN},  {"ArrowLeft", VK_LEFT},  {"ArrowRight", VK_RIGHT},
      {"Space", VK_SPACE},     {"Enter", VK_RETURN},    {"NumpadEnter", VK_RETURN},
      {"Escape", VK_ESCAPE},   {"Backspace", VK_BACK},  {"Tab", VK_TAB},
      {"ShiftLeft", VK_SHIFT}, {"ShiftRight", VK_SHIFT}, {"ControlRight", VK_CONTROL},
      {"F1", VK_F1},           {"F2", VK_F2},           {"F3", VK_F3},
      {"Numpad0", VK_NUMPAD0}, {"Numpad2", VK_NUMPAD2}, {"Numpad5", VK_NUMPAD5},
      {"Numpad8", VK_NUMPAD8}, {"Numpad9", VK_NUMPAD9},
      // Keys the game has no code for, and near misses of the patterns.
      {"F4", 0},               {"Key", 0},              {"KeyAB", 0},
      {"Keya", 0},             {"Digit", 0},            {"NumpadAdd", 0},
      {"Minus", 0},            {"", 0},                 {"MetaLeft", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(VirtualKeyForCode(c.code), c.vk) << c.code;
}

TEST(TypedByteTest, TypesPrintableCharactersAndTheConsolesControlKeys) {
  struct Case {
    const char* key;
    BrowserModifiers modifiers;
    int ch;
  };
  const Case cases[] = {
      {"a", {}, 'a'},
      {"A", {}, 'A'},
      {"7", {}, '7'},
      {" ", {}, ' '},
      {"!", {}, '!'},
      {"Enter", {}, '\n'},
      {"Escape", {}, 0x1B},
      {"Backspace", {}, 0x08},
      {"Tab", {}, '\t'},
      {"\xC3\xA9", {}, 0x82},        // é is in the code page
      {"\xE2\x82\xAC", {}, 0x1A},    // € is not: it types the substitute
      {"\xF0\x9F\x98\x80", {}, 0x1A},  // and so does an emoji
      {"ArrowUp", {}, -1},           // the numpad with NumLock off names its key
      {"Shift", {}, -1},
      {"F1", {}, -1},
      {"Dead", {}, -1},
      {"Unidentified", {}, -1},
      {"", {}, -1},
      {"\xC3", {}, -1},              // a cut-off UTF-8 sequence
      {"\x7F", {}, -1},
      {"r", {true, false, false}, -1},   // Ctrl+R is the browser's
      {"c", {false, false, true}, -1},   // and so is Meta+C
      {"Enter", {true, false, false}, -1},
      {"@", {true, true, false}, '@'},   // AltGr reports Ctrl+Alt and types
      {"q", {false, true, false}, 'q'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypedByte(c.key, c.modifiers), c.ch)
        << "key '" << c.key << "' ctrl " << c.modifiers.ctrl << " alt " << c.modifiers.alt
        << " meta " << c.modifiers.meta;
  }
}

class BrowserKeysTest : public ::testing::Test {
 protected:
  std::string Typed() {
    std::string text;
    for (int ch = keyboard.PopChar(); ch >= 0; ch = keyboard.PopChar()) {
      text += static_cast<char>(ch);
    }
    return text;
  }

  Keyboard keyboard;
  BrowserKeys keys{keyboard};
};

TEST_F(BrowserKeysTest, AHeldKeyStaysDownUntilItsKeyUp) {
  keys.KeyDown("ArrowLeft", "ArrowLeft", {});
  EXPECT_TRUE(keyboard.Query(VK_LEFT));
  EXPECT_TRUE(keyboard.Query(VK_LEFT));
  keys.KeyUp("ArrowLeft");
  EXPECT_FALSE(keyboard.Query(VK_LEFT));
  EXPECT_EQ(Typed(), "");
}

TEST_F(BrowserKeysTest, ATapBetweenTwoPollsIsSeenOnce) {
  keys.KeyDown("Space", " ", {});
  keys.KeyUp("Space");
  EXPECT_TRUE(keyboard.Query(VK_SPACE));
  EXPECT_FALSE(keyboard.Query(VK_SPACE));
}

TEST_F(BrowserKeysTest, TypedTextAndRepeatsReachTheCharacterQueue) {
  keys.KeyDown("ShiftLeft", "Shift", {});
  keys.KeyDown("KeyA", "A", {});
  keys.KeyDown("KeyA", "A", {});  // auto-repeat
  keys.KeyUp("KeyA");
  keys.KeyUp("ShiftLeft");
  keys.KeyDown("Digit1", "!", {});
  keys.KeyDown("Backspace", "Backspace", {});
  keys.KeyDown("Enter", "Enter", {});
  EXPECT_EQ(Typed(), "AA!\b\n");
}

TEST_F(BrowserKeysTest, ACharacterWithoutAKeyCodeStillCountsAsAPress) {
  const auto presses = keyboard.PressCount();
  keys.KeyDown("Slash", "?", {});
  EXPECT_EQ(keyboard.PressCount(), presses + 1);
  EXPECT_TRUE(keyboard.IsDown(VK_OEM_OTHER));
  keys.KeyUp("Slash");
  EXPECT_FALSE(keyboard.IsDown(VK_OEM_OTHER));
  EXPECT_EQ(Typed(), "?");
}

TEST_F(BrowserKeysTest, UnmappedKeysAreIgnoredAndShortcutsTypeNothing) {
  const auto presses = keyboard.PressCount();
  keys.KeyDown("F5", "F5", {});
  keys.KeyDown("KeyR", "r", {true, false, false});
  EXPECT_EQ(keyboard.PressCount(), presses + 1);  // only Ctrl+R's key R
  EXPECT_TRUE(keyboard.IsDown('R'));
  EXPECT_EQ(Typed(), "");
}

TEST_F(BrowserKeysTest, TheNumpadIsItsOwnKeyWhateverNumLockSays) {
  keys.KeyDown("Numpad8", "ArrowUp", {});  // NumLock off
  EXPECT_TRUE(keyboard.IsDown(VK_NUMPAD8));
  EXPECT_FALSE(keyboard.IsDown(VK_UP));
  keys.KeyDown("Numpad4", "4", {});  // NumLock on
  EXPECT_TRUE(keyboard.IsDown(VK_NUMPAD4));
  EXPECT_EQ(Typed(), "4");
}

TEST_F(BrowserKeysTest, ASharedVirtualKeyIsReleasedWithTheLastOfItsKeys) {
  keys.KeyDown("Enter", "Enter", {});
  keys.KeyDown("NumpadEnter", "Enter", {});
  keys.KeyUp("NumpadEnter");
  EXPECT_TRUE(keyboard.IsDown(VK_RETURN));
  keys.KeyUp("Enter");
  EXPECT_FALSE(keyboard.IsDown(VK_RETURN));
}

TEST_F(BrowserKeysTest, AKeyUpWithoutItsKeyDownReleasesTheKey) {
  keyboard.Press(VK_RIGHT);  // went down before the page had focus
  keys.KeyUp("ArrowRight");
  EXPECT_FALSE(keyboard.IsDown(VK_RIGHT));
}

TEST_F(BrowserKeysTest, LosingFocusReleasesEveryHeldKey) {
  keys.KeyDown("ArrowUp", "ArrowUp", {});
  keys.KeyDown("Space", " ", {});
  keys.KeyDown("KeyW", "w", {});
  keyboard.Query(VK_UP);
  keyboard.Query(VK_SPACE);
  keyboard.Query('W');
  keys.ReleaseAll();
  EXPECT_FALSE(keyboard.Query(VK_UP));
  EXPECT_FALSE(keyboard.Query(VK_SPACE));
  EXPECT_FALSE(keyboard.Query('W'));
  // Nothing of the old keys is left: a later key up of one of them changes nothing, and a
  // new press of it works as usual.
  keys.KeyUp("ArrowUp");
  keys.KeyDown("ArrowUp", "ArrowUp", {});
  EXPECT_TRUE(keyboard.IsDown(VK_UP));
}

}  // namespace
}  // namespace platform
