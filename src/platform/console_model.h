// An in-memory console screen buffer: the state the game draws into on every backend.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct Coord {
  int x = 0;
  int y = 0;
  bool operator==(const Coord&) const = default;
};

// Inclusive window rectangle in buffer coordinates, like a console's window.
struct WindowRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const WindowRect&) const = default;
};

struct Cell {
  char32_t ch = U' ';
  std::uint16_t attr = 0x07;
  // Always zero: a cell has no padding, so equal cells have equal bytes and a presenter can
  // compare rows of cells as memory.
  std::uint16_t reserved = 0;
  bool operator==(const Cell&) const = default;
};
static_assert(sizeof(Cell) == sizeof(char32_t) + 2 * sizeof(std::uint16_t));

class ConsoleModel {
 public:
  ConsoleModel(Coord bufferSize, Coord largestWindow);

  Coord BufferSize() const { return size_; }
  // Resizes the buffer, keeping the cells that still fit. Refused (false) when the new
  // size is smaller than the window or not positive, as a console refuses it.
  bool SetBufferSize(Coord size);

  WindowRect Window() const { return window_; }
  // Refused (false) when the rectangle is empty, leaves the buffer or exceeds the
  // largest window size.
  bool SetWindow(WindowRect rect);
  Coord LargestWindowSize() const { return largest_; }
  // The terminal changed size: the window shrinks to fit it, and grows back (up to the
  // buffer) when the terminal grows.
  void SetLargestWindowSize(Coord largest);

  Coord Cursor() const { return cursor_; }
  // Refused (false) when the position lies outside the buffer.
  bool SetCursor(Coord pos);
  bool CursorVisible() const { return cursorVisible_; }
  void SetCursorVisible(bool visible) { cursorVisible_ = visible; }

  std::uint16_t Attributes() const { return attributes_; }
  void SetAttributes(std::uint16_t attr) { attributes_ = attr; }

  bool WrapAtEol() const { return wrapAtEol_; }
  void SetWrapAtEol(bool on) { wrapAtEol_ = on; }

  // Processed output at the cursor in the current attributes. Narrow writes take
  // code-page-437 bytes; wide writes take UTF-16 code units (surrogate pairs combine).
  void WriteNarrow(std::string_view bytes);
  void WriteWide(std::u16string_view units);
  void WriteChar(char32_t ch);

  // Row-major fills from `from`, stopping at the buffer end; return the cells written.
  // FillCells sets the character and the attributes together.
  int FillCharacters(char32_t ch, int count, Coord from);
  int FillAttributes(std::uint16_t attr, int count, Coord from);
  int FillCells(Cell cell, int count, Coord from);

  const Cell& At(int x, int y) const { return cells_[Index(x, y)]; }
  std::string RowText(int y) const;  // the row as UTF-8
  // The whole buffer as text rows, then a blank line, then one row of attribute bytes
  // in hex (two digits per cell) per buffer row: the golden-screen format.
  std::string Dump() const;
  // Counts every change of cells, cursor or window; a presenter can skip unchanged frames.
  std::uint64_t Revision() const { return revision_; }

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(size_.x) +
           static_cast<std::size_t>(x);
  }
  void Put(char32_t ch);
  void LineFeed();
  void ScrollUp();
  void ClampWindow();
  // The cells a fill of `count` from `from` covers; none when it is refused.
  std::span<Cell> FillRange(int count, Coord from);

  Coord size_;
  Coord largest_;
  WindowRect window_;
  Coord cursor_{};
  bool cursorVisible_ = true;
  std::uint16_t attributes_ = 0x07;
  bool wrapAtEol_ = true;
  char16_t pendingHighSurrogate_ = 0;
  std::vector<Cell> cells_;
  std::uint64_t revision_ = 0;
};

// UTF-8 encoding of one character, appended to `out`.
void AppendUtf8(std::string& out, char32_t ch);

}  // namespace platform
