// The presenter's output replayed into a terminal emulator: the grid must equal the model.
#include <gtest/gtest.h>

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

// Every cell of the model's window (clipped to `area`) against the emulator's grid.
void ExpectGridShowsModel(const VtermScreen& term, const ConsoleModel& model, Coord area,
                          const std::string& when) {
  const platform::WindowRect w = model.Window();
  int mismatches = 0;
  for (int y = 0; y < area.y && mismatches < 5; ++y) {
    for (int x = 0; x < area.x && mismatches < 5; ++x) {
      const Cell& cell = model.At(w.left + x, w.top + y);
      const bool same = term.Char(x, y) == cell.ch && term.Foreground(x, y) == (cell.attr & 0x0F) &&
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

// The characters the game draws: ASCII, code-page-437 graphics and the box-drawing set.
char32_t RandomChar(std::mt19937& rng) {
  static const std::u32string boxes = U"┌─┐│└┘╔═╗║╚╝";
  switch (rng() % 3) {
    case 0: return static_cast<char32_t>(0x20 + rng() % 95);
    case 1: return platform::Cp437ToUnicode(static_cast<unsigned char>(1 + rng() % 255));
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
  if (rng() % 10 == 0) {  // a clear in the current colours, as every frame begins
    model.FillAttributes(model.Attributes(), size.x * size.y, {0, 0});
    model.FillCharacters(U' ', size.x * size.y, {0, 0});
  }
  if (rng() % 7 == 0) model.SetCursorVisible(!model.CursorVisible());
}

class PresenterReplayTest : public ::testing::TestWithParam<bool> {
 protected:
  ConsoleModel model_{{80, 40}, {80, 40}};
  Presenter presenter_{GetParam()};
  VtermScreen term_{80, 40};
};

TEST_P(PresenterReplayTest, DiffFramesKeepTheGridEqualToTheModelAndToAFullRedraw) {
  model_.SetWrapAtEol(false);
  std::mt19937 rng(20240611);
  for (int i = 0; i < 600; ++i) RandomChange(model_, rng);
  term_.Feed(presenter_.Render(model_, {80, 40}));
  ExpectGridShowsModel(term_, model_, {80, 40}, "full redraw");

  for (int frame = 0; frame < 300 && !HasFailure(); ++frame) {
    const int changes = static_cast<int>(rng() % 40);
    for (int i = 0; i < changes; ++i) RandomChange(model_, rng);
    const std::string bytes = presenter_.Render(model_, {80, 40});
    if (!bytes.empty()) {
      EXPECT_EQ(bytes.rfind("\x1b[?2026h", 0), 0u);
      EXPECT_TRUE(bytes.ends_with("\x1b[?2026l"));
    }
    term_.Feed(bytes);
    ExpectGridShowsModel(term_, model_, {80, 40}, "frame " + std::to_string(frame));
  }
  EXPECT_EQ(term_.CursorVisible(), model_.CursorVisible());
  if (model_.CursorVisible()) {
    EXPECT_EQ(term_.Cursor(), model_.Cursor());
  }

  Presenter fresh(GetParam());
  VtermScreen redrawn(80, 40);
  redrawn.Feed(fresh.Render(model_, {80, 40}));
  EXPECT_EQ(redrawn.Text(), term_.Text());
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 80; ++x) {
      ASSERT_EQ(redrawn.Foreground(x, y), term_.Foreground(x, y)) << x << ", " << y;
      ASSERT_EQ(redrawn.Background(x, y), term_.Background(x, y)) << x << ", " << y;
    }
  }
}

TEST_P(PresenterReplayTest, TerminalSmallerThanTheWindowShowsItsTopLeftUnscrolled) {
  VtermScreen small(60, 20);
  std::mt19937 rng(7);
  for (int i = 0; i < 800; ++i) RandomChange(model_, rng);
  small.Feed(presenter_.Render(model_, {60, 20}));
  ExpectGridShowsModel(small, model_, {60, 20}, "60 x 20 terminal");
}

INSTANTIATE_TEST_SUITE_P(Colours, PresenterReplayTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Truecolor" : "Ansi16"; });

// A frame after the first carries only the changed cells, one move, and colours only
// where they change; the console's bit order maps onto the ANSI colour numbers.
TEST(PresenterTest, WritesOnlyWhatChanged) {
  ConsoleModel model({80, 40}, {80, 40});
  model.SetCursorVisible(false);
  Presenter presenter(false);
  presenter.Render(model, {80, 40});
  EXPECT_EQ(presenter.Render(model, {80, 40}), "");

  model.SetCursor({10, 5});
  model.SetAttributes(0x1E);  // yellow on blue
  model.WriteNarrow("AB");
  EXPECT_EQ(presenter.Render(model, {80, 40}), "\x1b[?2026h\x1b[6;11H\x1b[93;44mAB\x1b[?2026l");

  model.SetCursor({13, 5});
  model.WriteNarrow("C");
  EXPECT_EQ(presenter.Render(model, {80, 40}), "\x1b[?2026h\x1b[CC\x1b[?2026l");

  model.SetCursor({0, 6});  // the next row: a line feed is the shortest move
  model.SetAttributes(0x14);  // red on blue: only the foreground changes
  model.WriteNarrow("\x03");  // CP437 heart
  EXPECT_EQ(presenter.Render(model, {80, 40}), "\x1b[?2026h\r\n\x1b[31m\u2665\x1b[?2026l");
}

TEST(PresenterTest, TruecolorSendsTheConsolePalette) {
  ConsoleModel model({80, 40}, {80, 40});
  model.SetCursorVisible(false);
  Presenter presenter(true);
  presenter.Render(model, {80, 40});
  model.SetCursor({0, 0});
  model.SetAttributes(0x08);  // dark grey on black
  model.WriteNarrow("x");
  EXPECT_EQ(presenter.Render(model, {80, 40}),
            "\x1b[?2026h\x1b[H\x1b[38;2;128;128;128mx\x1b[?2026l");
}

// Control codes stored in cells (a wide write of U+001B) show as their glyphs and never
// reach the terminal as controls.
TEST(PresenterTest, ControlCharactersInCellsShowAsGlyphs) {
  ConsoleModel model({80, 40}, {80, 40});
  model.SetCursor({3, 3});
  model.WriteWide(u"\x1b\x0e");
  model.SetCursor({5, 3});
  model.WriteNarrow("ok");
  Presenter presenter(false);
  VtermScreen term(80, 40);
  term.Feed(presenter.Render(model, {80, 40}));
  EXPECT_EQ(term.Char(3, 3), U'\u2190');
  EXPECT_EQ(term.Char(4, 3), U'\u266B');
  EXPECT_EQ(term.Char(5, 3), U'o');
  EXPECT_EQ(term.Char(6, 3), U'k');
}

}  // namespace
