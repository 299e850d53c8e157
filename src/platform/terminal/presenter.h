// Copies what changed in the console model's window to a terminal, as escape sequences.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/console_model.h"

namespace platform {

// Remembers the last frame it produced and writes only the cells that differ from it, with
// a colour change only where the attribute changes and a cursor move only where the next
// changed cell is not where the terminal's cursor already stands. The terminal runs with
// auto-wrap off; its top-left cell shows the window's top-left cell.
class Presenter {
 public:
  // `truecolor`: send the console palette as exact RGB instead of the 16 ANSI colours.
  explicit Presenter(bool truecolor) : truecolor_(truecolor) {}

  // The terminal's contents are unknown (start, resize, return from a stop): the next
  // frame clears it and draws every cell.
  void Invalidate() { valid_ = false; }
  // The bytes that bring a terminal of `terminalSize` cells from the last frame to the
  // model's window, wrapped in synchronized output; empty when nothing changed.
  std::string Render(const ConsoleModel& model, Coord terminalSize);

 private:
  void MoveTo(int x, int y, const ConsoleModel& model);
  void SetAttributes(std::uint16_t attr);
  void AppendColour(bool background, int nibble);
  void AppendCell(char32_t ch);

  bool truecolor_;
  bool valid_ = false;
  WindowRect window_{};
  Coord area_{};             // the cells shown: the window clipped to the terminal
  std::vector<Cell> shown_;  // what the terminal shows, area_.x * area_.y cells
  std::uint64_t revision_ = 0;
  // What the terminal's state is known to be; -1 = unknown.
  int cursorX_ = -1;
  int cursorY_ = -1;
  int attr_ = -1;
  int cursorShown_ = -1;
  std::string out_;
};

}  // namespace platform
