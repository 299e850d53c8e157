// The console model, key state and line input of the platform layer.
#include <gtest/gtest.h>

#include <string>

#include "platform/console_model.h"
#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/system.h"
#include "platform/virtual_keys.h"
#include "support/virtual_console_test.h"

using platform::Coord;
using platform::ConsoleModel;

TEST(ConsoleModel, NewBufferIsBlankInLightGreyAndWindowFitsLargestSize) {
  // The buffer is 80 x 40 and the largest window 70 x 30, so the first window is cut to columns 0
  // to 69 and rows 0 to 29.
  ConsoleModel model({80, 40}, {70, 30});
  EXPECT_EQ(model.At(79, 39), (platform::Cell{U' ', 0x07}));
  EXPECT_EQ(model.Window(), (platform::WindowRect{0, 0, 69, 29}));
  EXPECT_FALSE(model.SetWindow({0, 0, 79, 39}));  // larger than the largest window
  EXPECT_FALSE(model.SetBufferSize({60, 40}));    // narrower than the window
  // Columns run from 0 to 79, so 80 is the first one refused.
  EXPECT_FALSE(model.SetCursor({80, 0}));
}

// A smaller buffer keeps the cells that still fit and brings the cursor inside it, so the
// next write lands in the buffer.
TEST(ConsoleModel, ShrinkingTheBufferKeepsItsCellsAndBringsTheCursorInside) {
  // The window is 4 x 2 from the start because a buffer smaller than its window is refused, which
  // would make the shrink below fail.
  ConsoleModel model({10, 5}, {4, 2});
  model.SetCursor({0, 1});
  model.WriteNarrow("abcdef");
  // Puts the cursor outside the coming 4 x 2 buffer, so the shrink has to pull it back to the last
  // cell, (3, 1).
  model.SetCursor({9, 4});
  ASSERT_TRUE(model.SetBufferSize({4, 2}));
  EXPECT_EQ(model.Cursor(), (Coord{3, 1}));
  EXPECT_EQ(model.RowText(1), "abcd");
  model.SetWrapAtEol(false);
  // From column 3 with wrapping off, "x" replaces "d" and "y" then replaces "x", giving "abcy".
  model.WriteNarrow("xy");
  EXPECT_EQ(model.RowText(1), "abcy");
  EXPECT_EQ(model.Cursor(), (Coord{3, 1}));
}

TEST(ConsoleModel, LastColumnWithWrapOnMovesToNextRowAndWithWrapOffOverwrites) {
  ConsoleModel model({10, 3}, {10, 3});
  model.SetCursor({8, 0});
  // "a" and "b" fill columns 8 and 9, and "c" goes to column 0 of the next row.
  model.WriteNarrow("abc");
  EXPECT_EQ(model.RowText(0), "        ab");
  EXPECT_EQ(model.RowText(1), "c         ");
  EXPECT_EQ(model.Cursor(), (Coord{1, 1}));

  model.SetWrapAtEol(false);
  model.SetCursor({8, 2});
  // "y" lands in column 9 and "z" overwrites it there. The cursor stays on column 9 instead of
  // moving past the row.
  model.WriteNarrow("xyz");
  EXPECT_EQ(model.RowText(2), "        xz");
  EXPECT_EQ(model.Cursor(), (Coord{9, 2}));
}

TEST(ConsoleModel, LongNarrowWriteWrapsRowByRowAndScrollsInCurrentAttributes) {
  ConsoleModel model({6, 3}, {6, 3});
  model.SetCursor({2, 0});
  model.SetAttributes(0x1E);
  // "abcd" fills row 0 from column 2 and "efg" starts row 1. The next tab stop, column 8, is
  // outside the 6 columns, so the tab ends on column 5, where "h" goes. "ijklmn" fills row 2, and
  // wrapping after it scrolls once: "efg  h" moves to row 0 and "op" starts the new last row.
  model.WriteNarrow("abcdefg\thijklmnop");
  EXPECT_EQ(model.RowText(0), "efg  h");
  EXPECT_EQ(model.RowText(1), "ijklmn");
  EXPECT_EQ(model.RowText(2), "op    ");
  EXPECT_EQ(model.Cursor(), (Coord{2, 2}));
  EXPECT_EQ(model.At(5, 0).attr, 0x1E);
  EXPECT_EQ(model.At(3, 0).attr, 0x07);  // passed over by the tab
  EXPECT_EQ(model.At(5, 2).attr, 0x1E);  // the row scrolled in
}

TEST(ConsoleModel, LineFeedOnLastRowScrollsWithBlankRowInCurrentAttributes) {
  ConsoleModel model({4, 2}, {4, 2});
  // The line feed also returns to column 0, so "cd" starts at the left edge.
  model.WriteNarrow("ab\ncd");
  // Changed after the text is written, so the 0x1E found in the new row can only come from the
  // scroll.
  model.SetAttributes(0x1E);
  model.WriteNarrow("\n");
  EXPECT_EQ(model.RowText(0), "cd  ");
  EXPECT_EQ(model.RowText(1), "    ");
  EXPECT_EQ(model.At(0, 1).attr, 0x1E);
  EXPECT_EQ(model.Cursor(), (Coord{0, 1}));
}

TEST(ConsoleModel, ProcessedControlCharacters) {
  ConsoleModel model({20, 2}, {20, 2});
  // The carriage return lets "X" replace "a", and the tab moves to column 8 for "Y". Two
  // backspaces go from column 9 to 7 without erasing, so "Z" lands just before "Y". The bell
  // leaves no mark.
  model.WriteNarrow("abc\rX\tY\b\bZ\a");
  EXPECT_EQ(model.RowText(0), "Xbc    ZY           ");
  model.SetCursor({0, 1});
  // A backspace in column 0 stays there and does not climb to the row above.
  model.WriteNarrow("\b");
  EXPECT_EQ(model.Cursor(), (Coord{0, 1}));
}

TEST(ConsoleModel, NarrowWritesConvertCodePage437) {
  const struct {
    unsigned char byte;
    char32_t expected;
  } cases[] = {{0x01, U'\u263A'}, {176, U'\u2591'}, {179, U'\u2502'}, {205, U'\u2550'},
               {219, U'\u2588'}, {250, U'\u00B7'}, {254, U'\u25A0'}, {0x7F, U'\u2302'},
               {'A', U'A'}};
  for (const auto& c : cases) {
    ConsoleModel model({4, 1}, {4, 1});
    // Bytes from 128 up become negative where char is signed, so the model has to read them back
    // as unsigned before looking them up.
    model.WriteNarrow(std::string(1, static_cast<char>(c.byte)));
    EXPECT_EQ(model.At(0, 0).ch, c.expected) << "byte " << int(c.byte);
    // Checks the way back too: each character must return to the byte it came from.
    EXPECT_EQ(platform::UnicodeToCp437(c.expected), c.byte);
  }
}

TEST(ConsoleModel, FillsStopAtBufferEnd) {
  ConsoleModel model({4, 2}, {4, 2});
  // Cell (2, 1) is number 6 of 8 in a 4 x 2 buffer, so two cells are left and the return value is
  // the number filled, not the 100 asked for.
  EXPECT_EQ(model.FillCharacters(U'#', 100, {2, 1}), 2);
  // Runs on over the row's end: (3, 0), (0, 1) and (1, 1) change colour and keep their characters.
  EXPECT_EQ(model.FillAttributes(0x4F, 3, {3, 0}), 3);
  EXPECT_EQ(model.RowText(1), "  ##");
  EXPECT_EQ(model.At(3, 0).attr, 0x4F);
  EXPECT_EQ(model.At(1, 1).attr, 0x4F);
  EXPECT_EQ(model.At(2, 1).attr, 0x07);
  EXPECT_EQ(model.FillCells({U'*', 0x1E}, 100, {3, 0}), 5);
  EXPECT_EQ(model.RowText(0), "   *");
  EXPECT_EQ(model.RowText(1), "****");
  EXPECT_EQ(model.At(0, 1), (platform::Cell{U'*', 0x1E}));
  // Column 4 is not carried over to the next row: a start outside the buffer fills nothing.
  EXPECT_EQ(model.FillCells({U'!', 0x07}, 1, {4, 0}), 0);  // outside the buffer
  EXPECT_EQ(model.FillCells({U'!', 0x07}, 0, {0, 0}), 0);
  EXPECT_EQ(model.RowText(0), "   *");
}

class PlatformStreamsTest : public VirtualConsoleTest {};

// Both streams write at one shared cursor. Text held back in either stream's buffer would come out
// of order here.
TEST_F(PlatformStreamsTest, WideWritesInterleaveWithNarrowOnesInProgramOrder) {
  platform::ConsoleOut() << "a";
  platform::ConsoleWideOut() << L'\u2554';
  platform::ConsoleOut() << "b" << char(205);
  platform::ConsoleWideOut() << L'\u2557';
  EXPECT_EQ(TextAt(0, 0, 5), "a╔b═╗");
}

TEST(Keyboard, TapBetweenQueriesIsSeenOnceAndHeldKeyOnEveryQuery) {
  platform::Keyboard keys;
  // The key is already up at the first query, so the press has to be remembered until one query
  // has reported it.
  keys.Press('A');
  keys.Release('A');
  EXPECT_TRUE(keys.Query('A'));
  EXPECT_FALSE(keys.Query('A'));

  keys.Press(platform::VK_SPACE);
  EXPECT_TRUE(keys.Query(platform::VK_SPACE));
  EXPECT_TRUE(keys.Query(platform::VK_SPACE));
  keys.Release(platform::VK_SPACE);
  EXPECT_FALSE(keys.Query(platform::VK_SPACE));
  // Codes outside the key range read as not pressed instead of reaching past the key table.
  EXPECT_FALSE(keys.Query(-1));
  EXPECT_FALSE(keys.Query(300));
}

TEST_F(PlatformStreamsTest, ScriptedKeysArriveAtTheirVirtualTime) {
  Platform().KeyDownAt(30, platform::VK_LEFT);
  Platform().KeyUpAt(50, platform::VK_LEFT);
  // The queries fall at 20, 40 and 60: before the press at 30, while the key is held, and after
  // its release at 50.
  platform::Sleep(20);
  EXPECT_EQ(platform::GetAsyncKeyState(platform::VK_LEFT), 0);
  platform::Sleep(20);
  EXPECT_NE(platform::GetAsyncKeyState(platform::VK_LEFT), 0);
  platform::Sleep(20);
  EXPECT_EQ(platform::GetAsyncKeyState(platform::VK_LEFT), 0);
  EXPECT_EQ(Platform().Now(), 60);
}

TEST_F(PlatformStreamsTest, LineInputEchoesHandlesBackspaceAndFeedsFormattedReads) {
  // The backspace takes back the "x", so the number read is 42 and the cell where the "x" stood is
  // blank.
  Platform().TypeOnWait(std::string("4x\b2\nAce pilot\n"));
  Screen().SetCursor({5, 3});
  int n = 0;
  platform::ConsoleIn() >> n;
  EXPECT_EQ(n, 42);
  EXPECT_EQ(TextAt(5, 3, 3), "42 ");
  // The formatted read leaves the line's end unread. Without skipping it, getline would return an
  // empty line instead of the name.
  platform::ConsoleIn().ignore(1000, '\n');
  std::string line;
  std::getline(platform::ConsoleIn(), line);
  EXPECT_EQ(line, "Ace pilot");
  EXPECT_EQ(TextAt(0, 4, 9), "Ace pilot");
}

TEST_F(PlatformStreamsTest, WaitingWithNothingScriptedEndsTheScript) {
  std::string line;
  // A wait that no scripted key can end throws instead of hanging. std::getline passes on an
  // exception from the stream buffer only when badbit is in the stream's exception mask.
  EXPECT_THROW(std::getline(platform::ConsoleIn(), line), platform::ScriptEnded);
}

TEST_F(PlatformStreamsTest, PauseConsumesOneTypedKeyOrReturnsOnAnyKeyPress) {
  // Two keys are typed so that the pause can be seen to take just "x" and leave "y" for GetCh.
  Platform().TypeAt(0, "xy");
  platform::SystemCommand("pause");
  EXPECT_EQ(platform::GetCh(), 'y');
  EXPECT_EQ(TextAt(0, 0, 5), "Press");

  Platform().TapOnWait(platform::VK_F1);  // no character, still a key
  platform::SystemCommand("pause");
  // The key that ended the pause leaves no character behind for a later read.
  EXPECT_FALSE(platform::KbHit());
}

TEST(Random, FollowsTheClassicRuntimeFormula) {
  platform::Srand(1);
  // From seed 1 the state becomes 1 * 214013 + 2531011 = 2745024, and dropping its low 16 bits
  // gives 41.
  EXPECT_EQ(platform::Rand(), 41);
  EXPECT_EQ(platform::Rand(), 18467);
  EXPECT_EQ(platform::Rand(), 6334);
  // Seeding again restarts the sequence, whatever was drawn before.
  platform::Srand(1);
  EXPECT_EQ(platform::Rand(), 41);
}
