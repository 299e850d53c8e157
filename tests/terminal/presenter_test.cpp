// The presenter's output replayed into a terminal emulator: the grid must show the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "platform/console_model.h"
#include "platform/cp437.h"
#include "platform/terminal/presenter.h"
#include "vterm_screen.h"

namespace {

using platform::Cell;
using platform::ConsoleModel;
using platform::Coord;
using platform::Presenter;
using platform::View;

bool Blank(char32_t ch) { return ch == U' ' || ch == 0; }

// Every cell of the model's window (clipped to `area`, seen through `view`) against the
// emulator's grid, as far as it can be seen: a blank's foreground cannot.
void ExpectGridShowsModel(const VtermScreen& term, const ConsoleModel& model, Coord area,
                          const std::string& when, const View& view) {
  const platform::WindowRect w = model.Window();
  int mismatches = 0;
  for (int y = 0; y < area.y && mismatches < 5; ++y) {
    for (int x = 0; x < area.x && mismatches < 5; ++x) {
      const Cell& cell = model.At(w.left + view.left + x, w.top + view.FieldRow(y));
      const bool blank = Blank(cell.ch);
      const bool same = (blank ? Blank(term.Char(x, y)) : term.Char(x, y) == cell.ch) &&
                        (blank || term.Foreground(x, y) == (cell.attr & 0x0F)) &&
                        term.Background(x, y) == ((cell.attr >> 4) & 0x0F);
      if (!same) {
        ++mismatches;
        ADD_FAILURE() << when << ": cell (" << x << ", " << y << ") shows U+" << std::hex
                      << static_cast<unsigned>(term.Char(x, y)) << " fg " << term.Foreground(x, y)
                      << " bg " << term.Background(x, y) << ", the model has U+"
                      << static_cast<unsigned>(cell.ch) << " attr " << cell.attr;
      }
    }
  }
}
void ExpectGridShowsModel(const VtermScreen& term, const ConsoleModel& model, Coord area,
                          const std::string& when) {
  ExpectGridShowsModel(term, model, area, when, View::Whole(area));
}

// The characters the game draws: ASCII, code-page-437 graphics, the box-drawing set and,
// often, blanks.
char32_t RandomChar(std::mt19937& rng) {
  static const std::u32string boxes = U"┌─┐│└┘╔═╗║╚╝";
  switch (rng() % 4) {
    case 0: return static_cast<char32_t>(0x20 + rng() % 95);
    case 1: return platform::Cp437ToUnicode(static_cast<unsigned char>(1 + rng() % 255));
    case 2: return U' ';
    default: return boxes[rng() % boxes.size()];
  }
}

void RandomChange(ConsoleModel& model, std::mt19937& rng) {
  const Coord size = model.BufferSize();
  model.SetAttributes(static_cast<std::uint16_t>(rng() % 256));
  model.SetCursor({static_cast<int>(rng() % static_cast<unsigned>(size.x)),
                   static_cast<int>(rng() % static_cast<unsigned>(size.y))});
  const int length = 1 + static_cast<int>(rng() % 12);
  for (int i = 0; i < length; ++i) model.WriteChar(RandomChar(rng));
  if (rng() % 10 == 0) {
    // A clear in the current colours, as every frame begins; often only the foreground
    // differs from the last one, as after an explosion.
    if (rng() % 2 == 0) model.SetAttributes(static_cast<std::uint16_t>(rng() % 16));
    model.FillAttributes(model.Attributes(), size.x * size.y, {0, 0});
    model.FillCharacters(U' ', size.x * size.y, {0, 0});
  }
  if (rng() % 7 == 0) model.SetCursorVisible(!model.CursorVisible());
}

TEST(PresenterReplayTest, DiffFramesKeepTheGridEqualToTheModelAndToAFullRedraw) {
  ConsoleModel model({80, 40}, {80, 40});
  Presenter presenter;
  VtermScreen term(80, 40);
  model.SetWrapAtEol(false);
  std::mt19937 rng(20240611);
  for (int i = 0; i < 600; ++i) RandomChange(model, rng);
  term.Feed(presenter.Render(model, {80, 40}));
  ExpectGridShowsModel(term, model, {80, 40}, "full redraw");

  for (int frame = 0; frame < 300 && !::testing::Test::HasFailure(); ++frame) {
    const int changes = static_cast<int>(rng() % 40);
    for (int i = 0; i < changes; ++i) RandomChange(model, rng);
    const std::string bytes = presenter.Render(model, {80, 40});
    if (!bytes.empty()) {
      EXPECT_EQ(bytes.rfind("\x1b[?2026h", 0), 0u);
      EXPECT_TRUE(bytes.ends_with("\x1b[?2026l"));
    }
    term.Feed(bytes);
    ExpectGridShowsModel(term, model, {80, 40}, "frame " + std::to_string(frame));
  }
  EXPECT_EQ(term.CursorVisible(), model.CursorVisible());
  if (model.CursorVisible()) {
    EXPECT_EQ(term.Cursor(), model.Cursor());
  }

  Presenter fresh;
  VtermScreen redrawn(80, 40);
  redrawn.Feed(fresh.Render(model, {80, 40}));
  EXPECT_EQ(redrawn.Text(), term.Text());
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 80; ++x) {
      ASSERT_EQ(redrawn.Background(x, y), term.Background(x, y)) << x << ", " << y;
      if (!Blank(term.Char(x, y))) {
        ASSERT_EQ(redrawn.Foreground(x, y), term.Foreground(x, y)) << x << ", " << y;
      }
    }
  }
}

TEST(PresenterReplayTest, TerminalSmallerThanTheWindowShowsItsTopLeftUnscrolled) {
  ConsoleModel model({80, 40}, {80, 40});
  Presenter presenter;
  VtermScreen small(60, 20);
  std::mt19937 rng(7);
  for (int i = 0; i < 800; ++i) RandomChange(model, rng);
  small.Feed(presenter.Render(model, {60, 20}));
  ExpectGridShowsModel(small, model, {60, 20}, "60 x 20 terminal");
}

// A terminal smaller than the field shows a view of it; as the view scrolls (and its pinned
// rows stay), the frames sent keep the grid equal to what the view shows, cursor included.
TEST(PresenterReplayTest, ScrollingViewsOfTheFieldKeepTheGridEqualToTheView) {
  ConsoleModel model({80, 40}, {80, 40});
  model.SetWrapAtEol(false);
  Presenter presenter;
  std::mt19937 rng(2026);
  for (int i = 0; i < 800; ++i) RandomChange(model, rng);
  struct Case {
    Coord terminal;
    View view;
  };
  const Case cases[] = {
      {{80, 24}, {0, 80, 0, 22, 38, 2}},   {{80, 24}, {0, 80, 10, 22, 38, 2}},
      {{80, 24}, {0, 80, 16, 22, 38, 2}},  {{80, 24}, {0, 80, 3, 24, 0, 0}},
      {{80, 24}, {0, 80, 2, 19, 33, 3}},   {{100, 30}, {0, 80, 8, 28, 38, 2}},
      {{60, 24}, {12, 60, 5, 22, 38, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.terminal.x) + " x " + std::to_string(c.terminal.y) + ", top " +
                 std::to_string(c.view.top) + ", left " + std::to_string(c.view.left));
    VtermScreen term(c.terminal.x, c.terminal.y);
    term.Feed(presenter.Render(model, c.terminal, c.view));
    presenter.Invalidate();
    for (int frame = 0; frame < 40 && !::testing::Test::HasFailure(); ++frame) {
      for (int i = 0; i < 10; ++i) RandomChange(model, rng);
      View scrolled = c.view;
      scrolled.top = std::max(0, c.view.top + frame % 5 - 2);
      term.Feed(presenter.Render(model, c.terminal, scrolled));
      ExpectGridShowsModel(term, model, {scrolled.columns, scrolled.Height()},
                           "frame " + std::to_string(frame), scrolled);
      Coord shownAt;
      const bool shown = scrolled.Shows(model.Cursor(), shownAt) && model.CursorVisible();
      EXPECT_EQ(term.CursorVisible(), shown);
      if (shown) {
        EXPECT_EQ(term.Cursor(), shownAt);
      }
    }
  }
}

// A presenter that has shown a blank 80 x 40 screen of attribute 0x07, with the cursor
// hidden: what it sends for one change is then exactly predictable.
class PresenterBytesTest : public ::testing::Test {
 protected:
  PresenterBytesTest() { Reset(); }
  // Back to the blank screen just shown: the cursor's row is the last, its column and
  // the foreground colour unknown.
  void Reset() {
    model_ = ConsoleModel({80, 40}, {80, 40});
    model_.SetCursorVisible(false);
    presenter_ = Presenter();
    presenter_.Render(model_, {80, 40});
  }
  void Clear(std::uint16_t attr) {
    model_.FillAttributes(attr, 80 * 40, {0, 0});
    model_.FillCharacters(U' ', 80 * 40, {0, 0});
  }
  void Write(Coord at, std::uint16_t attr, std::string_view text) {
    model_.SetCursor(at);
    model_.SetAttributes(attr);
    model_.WriteNarrow(text);
  }
  // The bytes of the next frame without the synchronized-output brackets.
  std::string Next() {
    std::string bytes = presenter_.Render(model_, {80, 40});
    if (bytes.empty()) return bytes;
    EXPECT_EQ(bytes.rfind("\x1b[?2026h", 0), 0u);
    EXPECT_TRUE(bytes.ends_with("\x1b[?2026l"));
    return bytes.substr(8, bytes.size() - 16);
  }

  ConsoleModel model_{{80, 40}, {80, 40}};
  Presenter presenter_;
};

// A frame after the first carries only the changed cells, one move, and colours only
// where they change; the console's bit order maps onto the ANSI colour numbers.
TEST_F(PresenterBytesTest, WritesOnlyWhatChanged) {
  EXPECT_EQ(Next(), "");
  Write({10, 5}, 0x1E, "AB");  // yellow on blue
  EXPECT_EQ(Next(), "\x1b[6;11H\x1b[93;44mAB");
  Write({13, 5}, 0x1E, "C");
  EXPECT_EQ(Next(), "\x1b[CC");
  Write({10, 5}, 0x801E, "AB");  // other cells in memory, the same to see
  EXPECT_EQ(Next(), "");
  Write({0, 6}, 0x14, "\x03");  // red on blue, the CP437 heart: a line feed is the move
  EXPECT_EQ(Next(), "\r\n\x1b[31m\u2665");
}

// A clear whose colours differ only in the foreground looks the same and sends nothing;
// a new background is sent alone for blanks, and a glyph after them gets its foreground.
TEST_F(PresenterBytesTest, BlanksAreComparedByTheirBackgroundOnly) {
  struct Case {
    const char* name;
    std::uint16_t clear;
    std::string expected;  // the bytes for the cells of row 0, columns 0-1
  };
  const Case cases[] = {
      {"foreground only", 0x08, ""},
      {"bright foreground, same black", 0x0F, ""},
      {"bits beyond the colours", 0x8007, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear(c.clear);
    EXPECT_EQ(Next(), c.expected);
  }

  Clear(0x07);
  Write({0, 0}, 0x10, "  ");  // blanks on blue
  Write({2, 0}, 0x1E, "X");
  EXPECT_EQ(Next(), "\x1b[H\x1b[44m  \x1b[93mX");
  Write({0, 0}, 0x1C, "  ");  // the same blanks in another foreground: nothing to send
  EXPECT_EQ(Next(), "");
  Write({0, 0}, 0x1C, "!");
  EXPECT_EQ(Next(), "\r\x1b[91m!");
}

// One case per form of colour code: only the half that changed, in the shortest form.
TEST_F(PresenterBytesTest, ColourCodesCarryOnlyTheHalfThatChanged) {
  Write({0, 0}, 0x07, "a");
  EXPECT_EQ(Next(), "\x1b[H\x1b[37ma");  // after the blank screen only the background is known
  struct Case {
    const char* name;
    std::uint16_t attr;
    std::string sgr;
  };
  const Case cases[] = {
      {"same colours", 0x07, ""},
      {"foreground, dark", 0x01, "\x1b[34m"},
      {"foreground, bright", 0x0B, "\x1b[96m"},
      {"background, dark", 0x4B, "\x1b[41m"},
      {"background, bright", 0xEB, "\x1b[103m"},
      {"both", 0x26, "\x1b[33;42m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write({0, 0}, c.attr, "b");
    model_.SetCursor({0, 0});
    model_.WriteNarrow("c");  // a change even when the colours stay
    EXPECT_EQ(Next(), "\r" + c.sgr + "c");
  }
}

// The shortest move from where the last write left the cursor to the next changed cell.
TEST_F(PresenterBytesTest, CursorMovesAreTheShortestForm) {
  struct Case {
    const char* name;
    Coord to;
    std::string move;
  };
  // Each case starts with the cursor after a write at (40, 10), so at (41, 10).
  const Case cases[] = {
      {"right on the row", {50, 10}, "\x1b[9C"},
      {"down one, same column", {41, 11}, "\n"},
      {"down five, same column", {41, 15}, "\x1b[5B"},
      {"next row start", {0, 11}, "\r\n"},
      {"down one, left a bit", {39, 11}, "\n\b\b"},
      {"down one, far left", {30, 11}, "\n\x1b[31G"},
      {"down one, near the start", {3, 11}, "\n\x1b[4G"},
      {"far away", {70, 35}, "\x1b[36;71H"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Write({40, 10}, 0x07, "o");
    Write(c.to, 0x07, "x");
    EXPECT_EQ(Next(), "\x1b[11;41H\x1b[37mo" + c.move + "x");
  }
}

// A short gap of unchanged cells in the current colours is written again instead of
// being jumped over, where that is shorter.
TEST_F(PresenterBytesTest, ShortGapsInTheCurrentColoursAreRewritten) {
  Write({10, 3}, 0x0E, "ab cd");
  Next();
  Write({10, 3}, 0x0E, "AB");
  Write({14, 3}, 0x0E, "D");
  EXPECT_EQ(Next(), "\x1b[5DAB cD");
  Write({10, 3}, 0x0A, "x");
  Write({14, 3}, 0x0A, "y");  // the gap holds yellow glyphs, the colour is now green
  EXPECT_EQ(Next(), "\x1b[5D\x1b[92mx\x1b[3Cy");
}

TEST(PresenterTest, ClassicPaletteSetsEachAnsiColourToItsConsoleColour) {
  // By ANSI index; ANSI 1 is red, console colour 4, ANSI 4 is blue, console colour 1, and
  // ANSI 3 the console's dark yellow, not grey.
  const char* const entries[16] = {
      "0;rgb:00/00/00",  "1;rgb:80/00/00",  "2;rgb:00/80/00",  "3;rgb:80/80/00",
      "4;rgb:00/00/80",  "5;rgb:80/00/80",  "6;rgb:00/80/80",  "7;rgb:c0/c0/c0",
      "8;rgb:80/80/80",  "9;rgb:ff/00/00",  "10;rgb:00/ff/00", "11;rgb:ff/ff/00",
      "12;rgb:00/00/ff", "13;rgb:ff/00/ff", "14;rgb:00/ff/ff", "15;rgb:ff/ff/ff"};
  std::string expected = "\x1b]4";
  for (const char* entry : entries) expected += std::string(";") + entry;
  expected += "\x1b\\";
  EXPECT_EQ(platform::ClassicPaletteSequence(), expected);
}

// Control codes stored in cells (a wide write of U+001B) show as their glyphs and never
// reach the terminal as controls.
TEST(PresenterTest, ControlCharactersInCellsShowAsGlyphs) {
  ConsoleModel model({80, 40}, {80, 40});
  model.SetCursor({3, 3});
  model.WriteWide(u"\x1b\x0e");
  model.SetCursor({5, 3});
  model.WriteNarrow("ok");
  Presenter presenter;
  VtermScreen term(80, 40);
  term.Feed(presenter.Render(model, {80, 40}));
  EXPECT_EQ(term.Char(3, 3), U'\u2190');
  EXPECT_EQ(term.Char(4, 3), U'\u266B');
  EXPECT_EQ(term.Char(5, 3), U'o');
  EXPECT_EQ(term.Char(6, 3), U'k');
}

}  // namespace
