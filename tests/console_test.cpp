// Console operations: colours, clamping, clearing, frames, input flush and call signs.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "console/console.h"
#include "platform/system.h"
#include "platform/virtual_keys.h"
#include "support/virtual_console_test.h"

// Drives the console helpers against a virtual screen of 80 columns by 40 rows and reads back its
// cells, attributes and cursor. Most cases make a few calls and then compare single cells, so a
// wrong edge or colour shows up at its own position. The call sign case leaves the screen alone
// and replays the seeded random generator instead.
class ConsoleTest : public VirtualConsoleTest {};

// Each axis is clamped on its own: row 100 becomes 39 while column -5 becomes 0, and column 200
// becomes 79 while row -1 becomes 0.
TEST_F(ConsoleTest, MoveCursorClampsToTheBuffer) {
  MoveCursor(-5, 100);
  EXPECT_EQ(Screen().Cursor(), (platform::Coord{0, 39}));
  MoveCursor(200, -1);
  EXPECT_EQ(Screen().Cursor(), (platform::Coord{79, 0}));
}

// The attribute byte holds the background in its high four bits and the foreground in its low
// four. From 0x1F, foreground 14 gives 0x1E, and background 4 then gives 0x4E.
TEST_F(ConsoleTest, ColourChangesKeepTheOtherNibble) {
  Screen().SetAttributes(0x1F);
  SetForeground(14);
  EXPECT_EQ(Screen().Attributes(), 0x1E);
  SetBackground(4);
  EXPECT_EQ(Screen().Attributes(), 0x4E);
}

TEST_F(ConsoleTest, ClearScreenBlanksTheBufferInCurrentColoursAndHomesTheCursor) {
  platform::ConsoleOut() << "junk";
  Screen().SetAttributes(0x2A);
  MoveCursor(10, 10);
  ClearScreen();
  EXPECT_EQ(Screen().At(0, 0), (platform::Cell{U' ', 0x2A}));
  EXPECT_EQ(Screen().At(79, 39), (platform::Cell{U' ', 0x2A}));
  EXPECT_EQ(Screen().Cursor(), (platform::Coord{0, 0}));
}

TEST_F(ConsoleTest, DoubleFrameCellForCell) {
  // The arguments are left, top, width and height, so the right side is column 8 + 63 - 1 = 70 and
  // the bottom is row 8 + 22 - 1 = 29.
  DrawFrame(8, 8, 63, 22, true);
  EXPECT_EQ(TextAt(8, 8, 63), "╔" + [] { std::string s; for (int i = 0; i < 61; ++i) s += "═"; return s; }() + "╗");
  for (int r = 9; r <= 28; ++r) {
    EXPECT_EQ(TextAt(8, r, 1), "║") << r;
    EXPECT_EQ(TextAt(70, r, 1), "║") << r;
    EXPECT_EQ(TextAt(9, r, 61), std::string(61, ' ')) << r;
  }
  EXPECT_EQ(TextAt(8, 29, 1), "╚");
  // A box-drawing character takes three bytes in UTF-8, so the first three bytes are one cell.
  EXPECT_EQ(TextAt(9, 29, 61).substr(0, 3), "═");
  EXPECT_EQ(TextAt(70, 29, 1), "╝");
  EXPECT_EQ(TextAt(7, 8, 1), " ");
  EXPECT_EQ(TextAt(71, 29, 1), " ");
  EXPECT_TRUE(g_wideOutputReady);
}

TEST_F(ConsoleTest, NarrowFramesHaveNoLinesAndFlatFramesNoSides) {
  DrawFrame(0, 0, 2, 4, false);
  EXPECT_EQ(TextAt(0, 0, 3), "┌┐ ");
  EXPECT_EQ(TextAt(0, 1, 2), "││");
  EXPECT_EQ(TextAt(0, 3, 3), "└┘ ");
  DrawFrame(10, 10, 5, 2, false);
  EXPECT_EQ(TextAt(10, 10, 5), "┌───┐");
  EXPECT_EQ(TextAt(10, 11, 5), "└───┘");
}

TEST_F(ConsoleTest, FramePastTheBufferEdgeClampsItsPositionedPieces) {
  Screen().SetWrapAtEol(false);
  // Unclamped, the right side would be column 84 and the bottom row 41.
  DrawFrame(75, 37, 10, 5, false);
  EXPECT_EQ(TextAt(75, 37, 1), "┌");
  EXPECT_EQ(TextAt(79, 37, 1), "┐");  // the run stops in the last column (no wrap)
  EXPECT_EQ(TextAt(79, 38, 1), "│");  // right side clamped onto the last column
  EXPECT_EQ(TextAt(75, 39, 1), "└");  // bottom row clamped onto row 39
  EXPECT_EQ(TextAt(79, 39, 1), "┘");
}

TEST_F(ConsoleTest, FlushInputForgetsTapsAndTypedKeys) {
  Platform().TypeAt(0, "ab");
  Platform().TapAt(0, platform::VK_F2);
  FlushInput();
  EXPECT_EQ(platform::GetAsyncKeyState(platform::VK_F2), 0);
  EXPECT_EQ(platform::GetAsyncKeyState('A'), 0);
  EXPECT_FALSE(platform::KbHit());
  EXPECT_EQ(Platform().Now(), 0);
}

TEST_F(ConsoleTest, RandomCallSignAlternatesTablesAndTakesTwoPlusLengthDraws) {
  const std::string consonants = "bcdfghjklmnpqrstvwxyz";
  for (unsigned seed = 1; seed < 200; ++seed) {
    platform::Srand(seed);
    // The copy matters because the function returns a pointer to a buffer that its next call
    // reuses.
    const std::string name = RandomCallSign();
    ASSERT_GE(name.size(), 3u);
    ASSERT_LE(name.size(), 7u);
    ASSERT_TRUE(std::isupper(static_cast<unsigned char>(name[0]))) << name;
    for (std::size_t i = 1; i < name.size(); ++i) {
      ASSERT_TRUE(std::islower(static_cast<unsigned char>(name[i]))) << name;
    }
    // Classes alternate; 'y' is in both tables.
    for (std::size_t i = 1; i < name.size(); ++i) {
      const char a = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i - 1])));
      const char b = name[i];
      if (a == 'y' || b == 'y') continue;
      ASSERT_NE(consonants.find(a) != std::string::npos, consonants.find(b) != std::string::npos)
          << name;
    }
    // Counts the draws indirectly: a five-letter name must use seven, so after reseeding, the
    // eighth draw has to equal the first one after a fresh call.
    platform::Srand(seed);
    for (std::size_t i = 0; i < 2 + name.size(); ++i) platform::Rand();
    const int next = platform::Rand();
    platform::Srand(seed);
    RandomCallSign();
    ASSERT_EQ(platform::Rand(), next) << "draws per call for seed " << seed;
  }
  const char* first = RandomCallSign();
  // Compares addresses, not text, since both sides are const char pointers.
  EXPECT_EQ(first, RandomCallSign());
}
