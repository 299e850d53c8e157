// The win32 presenter read back from the console: after a screen in every colour pair, and
// again after a change, ReadConsoleOutputW gives every cell that the console's window shows
// of the model (all of it, or in a smaller window the view that follows the screen's
// request, pinned rows at the bottom), its character and its attribute. Needs a console:
// wine_console_test runs it under wine in pseudo-terminals of several sizes.
#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <vector>

#include "platform/cp437.h"
#include "platform/win32/win32_console.h"
#include "platform/win32/win32_platform.h"

namespace {

using platform::Cell;
using platform::ConsoleModel;
using platform::Coord;
using platform::WindowRect;

// The game's screen buffer as the console holds it, `size` cells from its top-left corner.
std::vector<CHAR_INFO> ReadBack(platform::Win32Console& console, Coord size) {
  std::vector<CHAR_INFO> cells(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y));
  SMALL_RECT region{0, 0, static_cast<SHORT>(size.x - 1), static_cast<SHORT>(size.y - 1)};
  if (!ReadConsoleOutputW(console.Buffer(), cells.data(),
                          COORD{static_cast<SHORT>(size.x), static_cast<SHORT>(size.y)},
                          COORD{0, 0}, &region)) {
    ADD_FAILURE() << "ReadConsoleOutputW failed: " << GetLastError();
  }
  return cells;
}

// Every cell of the console's window against the cell of the model that `view` puts there;
// the first few differences are told.
void ExpectConsoleShowsModel(platform::Win32Console& console, const ConsoleModel& model,
                             const platform::View& view) {
  const Coord size{view.columns, view.Height()};
  ASSERT_EQ(console.WindowSize(), size) << "the console's window is not the view's size";
  const std::vector<CHAR_INFO> cells = ReadBack(console, size);
  int wrong = 0;
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) {
      const Cell& want = model.At(view.left + x, view.FieldRow(y));
      const CHAR_INFO& got = cells[static_cast<std::size_t>(y) * size.x + x];
      if (got.Char.UnicodeChar == want.ch && got.Attributes == want.attr) continue;
      if (++wrong <= 8) {
        ADD_FAILURE() << "cell (" << x << ", " << y << "): console U+" << std::hex
                      << static_cast<unsigned>(got.Char.UnicodeChar) << " in 0x" << got.Attributes
                      << ", model U+" << static_cast<unsigned>(want.ch) << " in 0x" << want.attr;
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "cells that differ";
}

TEST(ConsoleReadbackTest, EveryCellInEveryColourPairAndAfterAChange) {
  platform::Win32Console console;
  platform::Win32Platform win32(console);
  ConsoleModel& model = win32.Console();
  const Coord field = model.BufferSize();
  // Every attribute (foreground and background) and every glyph of the code page but NUL.
  for (int i = 0; i < field.x * field.y; ++i) {
    const Cell cell{platform::Cp437ToUnicode(static_cast<unsigned char>(1 + i % 255)),
                    static_cast<std::uint16_t>(i % 256)};
    model.FillCells(cell, 1, {i % field.x, i / field.x});
  }
  // As in play: the bottom-right corner kept in view, the last two rows pinned. A smaller
  // window shows it from its first view, the one a new follower chooses.
  const platform::ViewRequest request{{70, 30, 79, 35}, 38, 39};
  win32.SetWantedView(request);
  win32.Present();
  const platform::View view = platform::ViewFollower().Follow(field, console.WindowSize(), request);
  ExpectConsoleShowsModel(console, model, view);

  // Rows written again: one in new colours, one with new text (in and out of the view).
  model.FillAttributes(0x4E, field.x, {0, 36});
  model.SetCursor({5, 39});
  model.SetAttributes(0x9F);
  model.WriteNarrow("changed \xC9\xCD\xBB");
  model.SetCursor({60, 33});
  model.WriteNarrow("also in view");
  win32.Present();
  ExpectConsoleShowsModel(console, model, view);
}

}  // namespace
