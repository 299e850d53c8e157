// Copies what changed in the console model's window to a terminal, as escape sequences.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/console_model.h"
#include "platform/view.h"

namespace platform {

// Remembers the last frame it produced and writes only the cells that look different from
// it: a blank cell is compared by its background alone, since its foreground cannot be
// seen. Colours are the 16 ANSI colour codes, and only the half (foreground or background)
// that a cell needs changed is sent; a blank never changes the foreground. The cursor is
// moved by the shortest sequence (line feeds and backspaces included), or by rewriting a
// few unchanged cells that already have the current colours. The terminal runs with
// auto-wrap off and its output untranslated (a line feed only moves down). A terminal
// smaller than the model's window shows the view it is given.
class Presenter {
 public:
  // The terminal's contents are unknown (start, resize, return from a stop): the next
  // frame clears it and draws every cell.
  void Invalidate() { valid_ = false; }
  // The bytes that bring a terminal of `terminalSize` cells from the last frame to the
  // model's window, wrapped in synchronized output; empty when nothing changed. The string
  // is the presenter's own, valid until the next call (no copy per frame).
  const std::string& Render(const ConsoleModel& model, Coord terminalSize, const View& view);
  // The same with the window's top-left part that fits the terminal.
  const std::string& Render(const ConsoleModel& model, Coord terminalSize);

 private:
  void MoveTo(int x, int y, const ConsoleModel& model);
  void AppendAbsolute(int x, int y);
  // True when the cells from the cursor up to column `x` of row `y` can be written again
  // in the current colours without changing how they look, in no more than `limit` bytes.
  bool CanRewriteUpTo(int x, int y, const ConsoleModel& model, std::size_t limit) const;
  void SetColours(const Cell& cell);
  void AppendCell(char32_t ch);
  // The model cell shown on terminal cell (x, y).
  const Cell& Source(const ConsoleModel& model, int x, int y) const {
    return model.At(window_.left + view_.left + x, window_.top + view_.FieldRow(y));
  }

  bool valid_ = false;
  WindowRect window_{};
  View view_{};
  Coord area_{};             // the cells shown: the view, within the terminal
  // What the terminal shows, area_.x * area_.y cells: the model's cells as last compared.
  std::vector<Cell> shown_;
  std::uint64_t revision_ = 0;
  // What the terminal's state is known to be; -1 = unknown. After a write in the last
  // column the row is still known while the column is not.
  int cursorX_ = -1;
  int cursorY_ = -1;
  int foreground_ = -1;  // console colour nibbles
  int background_ = -1;
  int cursorShown_ = -1;
  std::string out_;
};

// The sequence (OSC 4) that sets the terminal's 16 ANSI colours to the classic console
// palette, so that the presenter's colour codes show those exact colours.
std::string ClassicPaletteSequence();

}  // namespace platform
