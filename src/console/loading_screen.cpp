/*
 * Writes key hints and a progress bar to the platform's console, relying on the cursor and colours
 * that earlier calls leave behind. A caller places the cursor before drawing the empty bar; the
 * fill places it itself and overwrites the same cells.
 */
#include "console/loading_screen.h"

#include <ostream>
#include <string>

#include "console/colours.h"
#include "console/console.h"
#include "console/cp437_glyphs.h"
#include "platform/system.h"

namespace {

constexpr int kBarColumn = 30;
constexpr int kBarRow = 20;
constexpr int kBarCells = 20;
constexpr int kBarStepMs = 50;

}  // namespace

void WriteKeyHint(int x, int y, const char* key, const char* action) {
  std::ostream& out = platform::ConsoleOut();
  MoveCursor(x, y);
  SetForeground(ColourDarkGrey);
  out << "Use ";
  SetForeground(ColourYellow);
  out << key;
  SetForeground(ColourDarkGrey);
  out << action;
}

void DrawEmptyLoadingBar() { platform::ConsoleOut() << std::string(kBarCells, kLightShade); }

void FillLoadingBar() {
  std::ostream& out = platform::ConsoleOut();
  MoveCursor(kBarColumn, kBarRow);
  SetForeground(ColourWhite);
  // Each block moves the cursor on by one cell, so the single MoveCursor above serves the whole
  // bar.
  for (int i = 0; i < kBarCells; ++i) {
    out << kFullBlock;
    platform::Sleep(kBarStepMs);
  }
}
