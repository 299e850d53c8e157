// The console screen buffer model: cells, window, cursor and processed output.
#include "platform/console_model.h"

#include <algorithm>
#include <cstdio>

#include "platform/cp437.h"

namespace platform {

// Models a console screen as one row-major array of cells, with a window and a cursor kept inside
// it. Narrow and wide text is written at the cursor in the current attributes, and wraps or
// scrolls at the edges; the fills write at a given place and leave the cursor alone. Sizes are
// raised to at least 1, so a last row and column exist. Changes raise revision_, while refused
// calls leave the state as it was.
ConsoleModel::ConsoleModel(Coord bufferSize, Coord largestWindow)
    : size_{std::max(1, bufferSize.x), std::max(1, bufferSize.y)},
      largest_{std::max(1, largestWindow.x), std::max(1, largestWindow.y)},
      cells_(static_cast<std::size_t>(size_.x) * static_cast<std::size_t>(size_.y)) {
  // The right and bottom edges are inclusive: an 80 x 300 buffer with a largest window of 120 x 40
  // gives 0, 0, 79, 39.
  window_ = {0, 0, std::min(size_.x, largest_.x) - 1, std::min(size_.y, largest_.y) - 1};
}

bool ConsoleModel::SetBufferSize(Coord size) {
  if (size.x <= 0 || size.y <= 0) return false;
  // The buffer may not cut into the window: with a right edge of 79 it needs 80 columns, so the
  // window must be shrunk first.
  if (size.x < window_.right + 1 || size.y < window_.bottom + 1) return false;
  std::vector<Cell> cells(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y));
  for (int y = 0; y < std::min(size.y, size_.y); ++y) {
    for (int x = 0; x < std::min(size.x, size_.x); ++x) {
      // Copied cell by cell because the row length, and with it each cell's index, may change.
      // Cells outside the old buffer keep their default value.
      cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) +
            static_cast<std::size_t>(x)] = cells_[Index(x, y)];
    }
  }
  cells_ = std::move(cells);
  // Replaced only after the copy, whose loops need the old size.
  size_ = size;
  cursor_.x = std::min(cursor_.x, size_.x - 1);
  cursor_.y = std::min(cursor_.y, size_.y - 1);
  ++revision_;
  return true;
}

bool ConsoleModel::SetWindow(WindowRect rect) {
  if (rect.left < 0 || rect.top < 0 || rect.right < rect.left || rect.bottom < rect.top) {
    return false;
  }
  if (rect.right >= size_.x || rect.bottom >= size_.y) return false;
  // Inclusive edges again: columns 0 to 79 make a width of 80.
  if (rect.right - rect.left + 1 > largest_.x || rect.bottom - rect.top + 1 > largest_.y) {
    return false;
  }
  window_ = rect;
  ++revision_;
  return true;
}

void ConsoleModel::SetLargestWindowSize(Coord largest) {
  largest_ = {std::max(1, largest.x), std::max(1, largest.y)};
  ClampWindow();
}

// Gives the window the largest size that fits, growing it as well as shrinking it, then moves it
// back inside the buffer. With 100 columns, a largest width of 80 and left at 60, left becomes 20
// and right 99.
void ConsoleModel::ClampWindow() {
  const int width = std::min({largest_.x, size_.x});
  const int height = std::min({largest_.y, size_.y});
  window_.left = std::min(window_.left, size_.x - width);
  window_.top = std::min(window_.top, size_.y - height);
  window_.right = window_.left + width - 1;
  window_.bottom = window_.top + height - 1;
  ++revision_;
}

bool ConsoleModel::SetCursor(Coord pos) {
  if (pos.x < 0 || pos.y < 0 || pos.x >= size_.x || pos.y >= size_.y) return false;
  cursor_ = pos;
  ++revision_;
  return true;
}

namespace {
// The bytes narrow output processes instead of storing: bell, backspace, tab, line feed
// and carriage return, as one bit each (every other byte is stored).
constexpr std::uint32_t kProcessedBytes =
    (1u << 0x07) | (1u << '\b') | (1u << '\t') | (1u << '\n') | (1u << '\r');
// The test against 32 must come first, since shifting a 32-bit value by 32 or more is undefined.
bool IsProcessed(unsigned char b) { return b < 32 && ((kProcessedBytes >> b) & 1u) != 0; }
}  // namespace

void ConsoleModel::WriteNarrow(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    // Bytes above 127 would turn negative where char is signed, hence the cast.
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (IsProcessed(b)) {
      WriteChar(b);
      ++i;
      continue;
    }
    // Stored bytes that land before the last column go in as one run; a write in the last
    // column (which wraps or stays there) is Put's.
    Cell* row = &cells_[Index(0, cursor_.y)];
    const std::uint16_t attr = attributes_;
    const int last = size_.x - 1;
    const std::size_t start = i;
    int x = cursor_.x;
    for (; x < last && i < bytes.size(); ++i, ++x) {
      const auto stored = static_cast<unsigned char>(bytes[i]);
      if (IsProcessed(stored)) break;
      row[x] = Cell{Cp437ToUnicode(stored), attr};
    }
    if (i > start) {
      cursor_.x = x;
      // Raised once for the whole run, not for each character.
      ++revision_;
    } else {
      // Only reached with the cursor in the last column, because a processed byte was dealt with
      // above.
      Put(Cp437ToUnicode(b));
      ++i;
    }
  }
}

void ConsoleModel::WriteWide(std::u16string_view units) {
  for (char16_t u : units) {
    if (u >= 0xD800 && u < 0xDC00) {
      // Kept in a member, so a pair split between two calls is still joined. A high half not
      // followed by a low one is dropped.
      pendingHighSurrogate_ = u;
      continue;
    }
    if (u >= 0xDC00 && u < 0xE000 && pendingHighSurrogate_ != 0) {
      // Each half carries 10 bits: D83D and DE00 give 10000 + F400 + 200 = 1F600, all in
      // hexadecimal.
      const char32_t ch = 0x10000 + ((static_cast<char32_t>(pendingHighSurrogate_) - 0xD800) << 10) +
                          (static_cast<char32_t>(u) - 0xDC00);
      pendingHighSurrogate_ = 0;
      Put(ch);
      continue;
    }
    pendingHighSurrogate_ = 0;
    WriteChar(u);
  }
}

// LF, CR, BS, TAB and BEL are processed; every other character is stored.
void ConsoleModel::WriteChar(char32_t ch) {
  switch (ch) {
    case U'\n':
      LineFeed();
      return;
    case U'\r':
      cursor_.x = 0;
      ++revision_;
      return;
    case U'\b':
      // Moves without erasing, and does not go back to the row above.
      if (cursor_.x > 0) --cursor_.x;
      ++revision_;
      return;
    case U'\t':
      // Goes to the next multiple of 8, from column 3 to 8 and from 8 to 16; in 80 columns, 75
      // would give 80 and is held at 79.
      cursor_.x = std::min(size_.x - 1, (cursor_.x / 8 + 1) * 8);
      ++revision_;
      return;
    case 0x07:
      return;
    default:
      Put(ch);
  }
}

// Stores one character and advances. In the last column it either starts a new line at once or,
// with wrapping off, stays there, so that the next character overwrites this one.
void ConsoleModel::Put(char32_t ch) {
  Cell& cell = cells_[Index(cursor_.x, cursor_.y)];
  cell.ch = ch;
  cell.attr = attributes_;
  ++revision_;
  if (cursor_.x + 1 < size_.x) {
    ++cursor_.x;
  } else if (wrapAtEol_) {
    LineFeed();
  }
}

// Returns to column 0 as well as going down. On the bottom row the contents scroll and the cursor
// keeps its row.
void ConsoleModel::LineFeed() {
  cursor_.x = 0;
  if (cursor_.y + 1 < size_.y) {
    ++cursor_.y;
  } else {
    ScrollUp();
  }
  ++revision_;
}

void ConsoleModel::ScrollUp() {
  // A forward move is right for this overlap, as the destination lies before the source.
  std::move(cells_.begin() + size_.x, cells_.end(), cells_.begin());
  std::fill(cells_.end() - size_.x, cells_.end(), Cell{U' ', attributes_});
}

// Yields the cells a fill covers, running on across row ends and cut off at the buffer's end. In
// 80 x 25, a count of 20 from (70, 24) starts at cell 1990 of 2000 and gets 10. A bad start or
// count gives an empty span, which the fills report as 0.
std::span<Cell> ConsoleModel::FillRange(int count, Coord from) {
  if (from.x < 0 || from.y < 0 || from.x >= size_.x || from.y >= size_.y || count <= 0) return {};
  const std::size_t start = Index(from.x, from.y);
  return std::span<Cell>(cells_).subspan(start, std::min(cells_.size() - start, static_cast<std::size_t>(count)));
}

int ConsoleModel::FillCharacters(char32_t ch, int count, Coord from) {
  const std::span<Cell> cells = FillRange(count, from);
  if (cells.empty()) return 0;
  for (Cell& cell : cells) cell.ch = ch;
  ++revision_;
  return static_cast<int>(cells.size());
}

int ConsoleModel::FillAttributes(std::uint16_t attr, int count, Coord from) {
  const std::span<Cell> cells = FillRange(count, from);
  if (cells.empty()) return 0;
  for (Cell& cell : cells) cell.attr = attr;
  ++revision_;
  return static_cast<int>(cells.size());
}

int ConsoleModel::FillCells(Cell cell, int count, Coord from) {
  const std::span<Cell> cells = FillRange(count, from);
  if (cells.empty()) return 0;
  // A few cells are set one by one and the rest copied from them in doubling blocks: a
  // screenful is filled every frame, and block copies are many times faster.
  constexpr std::size_t kFirst = 16;
  std::size_t filled = std::min(cells.size(), kFirst);
  std::fill_n(cells.begin(), filled, cell);
  while (filled < cells.size()) {
    // Never longer than the part already filled, so source and destination do not overlap. For 100
    // cells the filled part grows 16, 32, 64, 100.
    const std::size_t block = std::min(filled, cells.size() - filled);
    std::copy_n(cells.begin(), block, cells.begin() + static_cast<std::ptrdiff_t>(filled));
    filled += block;
  }
  ++revision_;
  return static_cast<int>(cells.size());
}

std::string ConsoleModel::RowText(int y) const {
  std::string out;
  for (int x = 0; x < size_.x; ++x) AppendUtf8(out, At(x, y).ch);
  return out;
}

// Writes the text rows, an empty line, then a row of hexadecimal attributes for each buffer row.
// Only the low byte of an attribute is shown, which keeps it to two digits and fits hex with its
// terminator.
std::string ConsoleModel::Dump() const {
  std::string out;
  for (int y = 0; y < size_.y; ++y) {
    out += RowText(y);
    out += '\n';
  }
  out += '\n';
  char hex[3];
  for (int y = 0; y < size_.y; ++y) {
    for (int x = 0; x < size_.x; ++x) {
      std::snprintf(hex, sizeof hex, "%02X", At(x, y).attr & 0xFF);
      out += hex;
    }
    out += '\n';
  }
  return out;
}

// Picks one to four bytes by the size of the character, six bits to each following byte: U+2588
// becomes E2 96 88.
void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

}  // namespace platform
