// The presenter: a diff of the console model against the last frame sent to the terminal.
#include "platform/terminal/presenter.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "platform/cp437.h"

namespace platform {
namespace {

struct Rgb {
  int r, g, b;
};

// The classic console palette, indexed by attribute nibble (bit 0 blue, 1 green, 2 red,
// 3 intensity).
constexpr std::array<Rgb, 16> kPalette = {{
    {0, 0, 0}, {0, 0, 128}, {0, 128, 0}, {0, 128, 128},
    {128, 0, 0}, {128, 0, 128}, {128, 128, 0}, {192, 192, 192},
    {128, 128, 128}, {0, 0, 255}, {0, 255, 0}, {0, 255, 255},
    {255, 0, 0}, {255, 0, 255}, {255, 255, 0}, {255, 255, 255},
}};

// What a terminal cell shows of a model cell: its character (values past Unicode, which
// all show as U+FFFD, capped) and its colours.
std::uint32_t ShownKey(const Cell& cell) {
  return (std::min<std::uint32_t>(cell.ch, 0xFFFFFE) << 8) | (cell.attr & 0xFFu);
}

// ANSI numbers colours red = 1, green = 2, blue = 4; the console's bit order is reversed.
// The mapping is its own inverse.
int AnsiIndex(int nibble) {
  return ((nibble & 1) << 2) | (nibble & 2) | ((nibble & 4) >> 2) | (nibble & 8);
}

bool IsBlank(char32_t ch) { return ch == U' ' || ch == 0; }

int ForegroundOf(const Cell& cell) { return cell.attr & 0x0F; }
int BackgroundOf(const Cell& cell) { return (cell.attr >> 4) & 0x0F; }

// The first cell from `from` on, before `end`, that differs from the shown cell (`end` when
// there is none). Cells have no padding, so they compare as memory; most of a frame is what
// the last one was, so a whole row is compared at once first, and in a row that differs,
// runs of kRunCells cells before single cells.
constexpr int kRunCells = 8;
int FirstDifference(const Cell* cells, const Cell* shown, int from, int end) {
  const auto same = [cells, shown](int at, int count) {
    return std::memcmp(cells + at, shown + at, static_cast<std::size_t>(count) * sizeof(Cell)) == 0;
  };
  if (from == 0 && same(0, end)) return end;
  int x = from;
  while (x + kRunCells <= end && same(x, kRunCells)) x += kRunCells;
  while (x < end && same(x, 1)) ++x;
  return x;
}

// Whether a terminal cell showing `shown` already looks like `cell`: the same character
// and colours, or two blanks on the same background (a blank's foreground cannot be seen).
bool LooksSame(const Cell& cell, const Cell& shown) {
  if (ShownKey(cell) == ShownKey(shown)) return true;
  return BackgroundOf(cell) == BackgroundOf(shown) && IsBlank(cell.ch) && IsBlank(shown.ch);
}

std::size_t Utf8Length(char32_t ch) {
  if (ch < 0x80) return 1;
  if (ch < 0x800) return 2;
  if (ch < 0x10000) return 3;
  return 4;
}

// A non-negative number in decimal.
void AppendNumber(std::string& out, int n) {
  char digits[12];
  char* end = digits + sizeof digits;
  char* at = end;
  do {
    *--at = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  out.append(at, static_cast<std::size_t>(end - at));
}

std::size_t Digits(int n) {
  std::size_t digits = 1;
  for (; n >= 10; n /= 10) ++digits;
  return digits;
}

// CSI n <final>, with n left out where it is the default of 1.
void AppendCsi(std::string& out, int n, char final) {
  out += "\x1b[";
  if (n != 1) AppendNumber(out, n);
  out += final;
}
std::size_t CsiLength(int n) { return n == 1 ? 3 : 3 + Digits(n); }

}  // namespace

std::string ClassicPaletteSequence() {
  std::string out = "\x1b]4";
  for (int index = 0; index < 16; ++index) {
    const Rgb& c = kPalette[static_cast<std::size_t>(AnsiIndex(index))];
    char entry[32];
    std::snprintf(entry, sizeof entry, ";%d;rgb:%02x/%02x/%02x", index, c.r, c.g, c.b);
    out += entry;
  }
  out += "\x1b\\";
  return out;
}

const std::string& Presenter::Render(const ConsoleModel& model, Coord terminalSize) {
  const WindowRect window = model.Window();
  const Coord area{std::min(window.right - window.left + 1, std::max(0, terminalSize.x)),
                   std::min(window.bottom - window.top + 1, std::max(0, terminalSize.y))};
  return Render(model, terminalSize, View::Whole(area));
}

const std::string& Presenter::Render(const ConsoleModel& model, Coord terminalSize,
                                     const View& view) {
  const WindowRect window = model.Window();
  const Coord area{std::min(view.columns, std::max(0, terminalSize.x)),
                   std::min(view.Height(), std::max(0, terminalSize.y))};
  Coord cursor{-1, -1};
  const bool cursorVisible =
      model.CursorVisible() &&
      view.Shows({model.Cursor().x - window.left, model.Cursor().y - window.top}, cursor) &&
      cursor.x < area.x && cursor.y < area.y;
  if (valid_ && window == window_ && view == view_ && area == area_ &&
      model.Revision() == revision_ && static_cast<int>(cursorVisible) == cursorShown_) {
    out_.clear();
    return out_;
  }
  view_ = view;

  out_.clear();
  out_ += "\x1b[?2026h";
  const std::size_t opening = out_.size();
  // Start from a known terminal: default colours, cleared, nothing of ours shown.
  const bool cleared = !valid_ || window != window_ || area != area_;
  if (cleared) {
    out_ += "\x1b[0m\x1b[2J";
    window_ = window;
    area_ = area;
    shown_.assign(static_cast<std::size_t>(area.x) * static_cast<std::size_t>(area.y), Cell{});
    cursorX_ = cursorY_ = -1;
    foreground_ = background_ = -1;
    cursorShown_ = -1;
    valid_ = true;
  }
  revision_ = model.Revision();

  for (int y = 0; y < area.y; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(area.x);
    const Cell* cells = &Source(model, 0, y);
    Cell* shownRow = shown_.data() + row;
    for (int x = cleared ? 0 : FirstDifference(cells, shownRow, 0, area.x); x < area.x;
         x = cleared ? x + 1 : FirstDifference(cells, shownRow, x + 1, area.x)) {
      const Cell& cell = cells[x];
      Cell& shown = shownRow[x];
      if (!cleared && LooksSame(cell, shown)) {
        shown = cell;  // no difference to see; the next frame compares equal at once
        continue;
      }
      MoveTo(x, y, model);
      SetColours(cell);
      AppendCell(cell.ch);
      shown = cell;
      // With auto-wrap off the cursor stays in the last column; its column is unknown there.
      cursorX_ = (x + 1 < terminalSize.x) ? x + 1 : -1;
      cursorY_ = y;
    }
  }

  if (cursorVisible) MoveTo(cursor.x, cursor.y, model);
  if (static_cast<int>(cursorVisible) != cursorShown_) {
    out_ += cursorVisible ? "\x1b[?25h" : "\x1b[?25l";
    cursorShown_ = cursorVisible ? 1 : 0;
  }
  if (out_.size() == opening) {
    out_.clear();
    return out_;
  }
  out_ += "\x1b[?2026l";
  return out_;
}

bool Presenter::CanRewriteUpTo(int x, int y, const ConsoleModel& model, std::size_t limit) const {
  // Every cell takes at least a byte.
  if (static_cast<std::size_t>(x - cursorX_) > limit) return false;
  std::size_t bytes = 0;
  for (int i = cursorX_; i < x; ++i) {
    const Cell& cell = Source(model, i, y);
    if (BackgroundOf(cell) != background_) return false;
    if (!IsBlank(cell.ch) && ForegroundOf(cell) != foreground_) return false;
    bytes += Utf8Length(Printable(cell.ch));
    if (bytes > limit) return false;
  }
  return true;
}

void Presenter::MoveTo(int x, int y, const ConsoleModel& model) {
  if (cursorY_ == y && cursorX_ == x) return;
  const std::size_t absolute =
      3 + (x != 0 || y != 0 ? Digits(y + 1) : 0) + (x != 0 ? 1 + Digits(x + 1) : 0);
  if (cursorY_ < 0) {
    AppendAbsolute(x, y);
    cursorX_ = x;
    cursorY_ = y;
    return;
  }
  // Where the row is known: down by line feeds or CSI n B, up by CSI n A; then across by
  // a carriage return, backspaces, CSI n C or D, or CSI n G; on the same row also by
  // writing the cells in between again. Whichever is shorter than the absolute move.
  enum class Across { None, Return, Backspaces, Right, Left, Column, Rewrite };
  const int rows = y - cursorY_;
  const bool lineFeeds = rows > 0 && static_cast<std::size_t>(rows) <= CsiLength(rows);
  const std::size_t vertical = rows == 0    ? 0
                               : lineFeeds ? static_cast<std::size_t>(rows)
                                           : CsiLength(rows > 0 ? rows : -rows);
  Across across = Across::Column;
  std::size_t horizontal = CsiLength(x + 1);
  auto consider = [&across, &horizontal](Across candidate, std::size_t length) {
    if (length < horizontal) {
      across = candidate;
      horizontal = length;
    }
  };
  if (x == 0) consider(Across::Return, 1);
  if (cursorX_ >= 0) {
    const int columns = x - cursorX_;
    if (columns == 0) consider(Across::None, 0);
    if (columns > 0) consider(Across::Right, CsiLength(columns));
    if (columns < 0) {
      consider(Across::Backspaces, static_cast<std::size_t>(-columns));
      consider(Across::Left, CsiLength(-columns));
    }
    if (rows == 0 && columns > 0 && CanRewriteUpTo(x, y, model, horizontal)) {
      across = Across::Rewrite;
    }
  }
  if (absolute < vertical + horizontal) {
    AppendAbsolute(x, y);
  } else {
    if (across == Across::Return) out_ += '\r';
    if (lineFeeds) {
      out_.append(static_cast<std::size_t>(rows), '\n');
    } else if (rows > 0) {
      AppendCsi(out_, rows, 'B');
    } else if (rows < 0) {
      AppendCsi(out_, -rows, 'A');
    }
    switch (across) {
      case Across::None:
      case Across::Return: break;
      case Across::Backspaces: out_.append(static_cast<std::size_t>(cursorX_ - x), '\b'); break;
      case Across::Right: AppendCsi(out_, x - cursorX_, 'C'); break;
      case Across::Left: AppendCsi(out_, cursorX_ - x, 'D'); break;
      case Across::Column: AppendCsi(out_, x + 1, 'G'); break;
      case Across::Rewrite:
        for (int i = cursorX_; i < x; ++i) AppendCell(Source(model, i, y).ch);
        break;
    }
  }
  cursorX_ = x;
  cursorY_ = y;
}

void Presenter::AppendAbsolute(int x, int y) {
  out_ += "\x1b[";
  if (x != 0 || y != 0) AppendNumber(out_, y + 1);
  if (x != 0) {
    out_ += ';';
    AppendNumber(out_, x + 1);
  }
  out_ += 'H';
}

void Presenter::SetColours(const Cell& cell) {
  const int fg = ForegroundOf(cell);
  const int bg = BackgroundOf(cell);
  const bool setForeground = !IsBlank(cell.ch) && fg != foreground_;
  const bool setBackground = bg != background_;
  if (!setForeground && !setBackground) return;
  out_ += "\x1b[";
  if (setForeground) {
    const int ansi = AnsiIndex(fg);
    AppendNumber(out_, (ansi & 8 ? 90 : 30) + (ansi & 7));
    foreground_ = fg;
  }
  if (setForeground && setBackground) out_ += ';';
  if (setBackground) {
    const int ansi = AnsiIndex(bg);
    AppendNumber(out_, (ansi & 8 ? 100 : 40) + (ansi & 7));
    background_ = bg;
  }
  out_ += 'm';
}

void Presenter::AppendCell(char32_t ch) { AppendUtf8(out_, Printable(ch)); }

}  // namespace platform
