// The presenter: a diff of the console model against the last frame sent to the terminal.
#include "platform/terminal/presenter.h"

#include <algorithm>
#include <array>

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

// No cell ever holds this, so a cleared terminal differs from every cell.
constexpr Cell kUnknownCell{0xFFFFFFFF, 0xFFFF};

// The character a cell shows, made safe for the terminal: control codes never reach it.
char32_t Printable(char32_t ch) {
  if (ch == 0) return U' ';
  if (ch < 0x20 || ch == 0x7F) return Cp437ToUnicode(static_cast<unsigned char>(ch));
  if (ch >= 0x80 && ch < 0xA0) return U'?';
  if ((ch >= 0xD800 && ch < 0xE000) || ch > 0x10FFFF) return U'\uFFFD';
  return ch;
}

std::size_t Utf8Length(char32_t ch) {
  if (ch < 0x80) return 1;
  if (ch < 0x800) return 2;
  if (ch < 0x10000) return 3;
  return 4;
}

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

}  // namespace

std::string Presenter::Render(const ConsoleModel& model, Coord terminalSize) {
  const WindowRect window = model.Window();
  const Coord area{std::min(window.right - window.left + 1, std::max(0, terminalSize.x)),
                   std::min(window.bottom - window.top + 1, std::max(0, terminalSize.y))};
  const Coord cursor{model.Cursor().x - window.left, model.Cursor().y - window.top};
  const bool cursorVisible = model.CursorVisible() && cursor.x >= 0 && cursor.y >= 0 &&
                             cursor.x < area.x && cursor.y < area.y;
  if (valid_ && window == window_ && area == area_ && model.Revision() == revision_ &&
      static_cast<int>(cursorVisible) == cursorShown_) {
    return {};
  }

  out_.clear();
  out_ += "\x1b[?2026h";
  if (!valid_ || window != window_ || area != area_) {
    // Start from a known terminal: default colours, cleared, nothing of ours shown.
    out_ += "\x1b[0m\x1b[2J";
    window_ = window;
    area_ = area;
    shown_.assign(static_cast<std::size_t>(area.x) * static_cast<std::size_t>(area.y), kUnknownCell);
    cursorX_ = cursorY_ = -1;
    attr_ = -1;
    cursorShown_ = -1;
    valid_ = true;
  }
  revision_ = model.Revision();

  for (int y = 0; y < area.y; ++y) {
    for (int x = 0; x < area.x; ++x) {
      const Cell& cell = model.At(window.left + x, window.top + y);
      Cell& shown = shown_[static_cast<std::size_t>(y) * static_cast<std::size_t>(area.x) +
                           static_cast<std::size_t>(x)];
      if (cell == shown) continue;
      MoveTo(x, y, model);
      SetAttributes(cell.attr);
      AppendCell(cell.ch);
      shown = cell;
      // With auto-wrap off the cursor stays in the last column; leave it unknown there.
      cursorX_ = (x + 1 < terminalSize.x) ? x + 1 : -1;
      cursorY_ = cursorX_ < 0 ? -1 : y;
    }
  }

  if (cursorVisible) MoveTo(cursor.x, cursor.y, model);
  if (static_cast<int>(cursorVisible) != cursorShown_) {
    out_ += cursorVisible ? "\x1b[?25h" : "\x1b[?25l";
    cursorShown_ = cursorVisible ? 1 : 0;
  }
  if (out_.size() == 8) return {};  // only the opening of the synchronized update
  out_ += "\x1b[?2026l";
  return out_;
}

void Presenter::MoveTo(int x, int y, const ConsoleModel& model) {
  if (cursorY_ == y && cursorX_ == x) return;
  if (cursorY_ == y && cursorX_ >= 0 && x > cursorX_) {
    const int gap = x - cursorX_;
    std::string forward = "\x1b[";
    if (gap > 1) AppendNumber(forward, gap);
    forward += 'C';
    // Rewriting the unchanged cells in between is shorter when they share the current
    // colours and are few.
    std::size_t rewrite = 0;
    bool canRewrite = gap <= 6;
    for (int i = cursorX_; canRewrite && i < x; ++i) {
      const Cell& cell = model.At(window_.left + i, window_.top + y);
      canRewrite = cell.attr == attr_;
      rewrite += Utf8Length(Printable(cell.ch));
    }
    if (canRewrite && rewrite <= forward.size()) {
      for (int i = cursorX_; i < x; ++i) AppendCell(model.At(window_.left + i, window_.top + y).ch);
    } else {
      out_ += forward;
    }
  } else if (x == 0 && cursorY_ >= 0 && y == cursorY_ + 1) {
    out_ += "\r\n";
  } else if (x == 0 && y == cursorY_) {
    out_ += '\r';
  } else {
    out_ += "\x1b[";
    if (x != 0 || y != 0) AppendNumber(out_, y + 1);
    if (x != 0) {
      out_ += ';';
      AppendNumber(out_, x + 1);
    }
    out_ += 'H';
  }
  cursorX_ = x;
  cursorY_ = y;
}

void Presenter::SetAttributes(std::uint16_t attr) {
  if (attr_ == attr) return;
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x0F;
  const bool fgChanged = attr_ < 0 || (attr_ & 0x0F) != fg;
  const bool bgChanged = attr_ < 0 || ((attr_ >> 4) & 0x0F) != bg;
  attr_ = attr;
  if (!fgChanged && !bgChanged) return;  // only bits beyond the colours differ
  out_ += "\x1b[";
  if (fgChanged) AppendColour(false, fg);
  if (fgChanged && bgChanged) out_ += ';';
  if (bgChanged) AppendColour(true, bg);
  out_ += 'm';
}

void Presenter::AppendColour(bool background, int nibble) {
  if (truecolor_) {
    const Rgb& c = kPalette[static_cast<std::size_t>(nibble)];
    out_ += background ? "48;2;" : "38;2;";
    AppendNumber(out_, c.r);
    out_ += ';';
    AppendNumber(out_, c.g);
    out_ += ';';
    AppendNumber(out_, c.b);
    return;
  }
  // ANSI numbers colours red = 1, green = 2, blue = 4; the console's bit order is reversed.
  const int ansi = ((nibble & 1) << 2) | (nibble & 2) | ((nibble & 4) >> 2);
  const bool bright = (nibble & 8) != 0;
  AppendNumber(out_, (background ? (bright ? 100 : 40) : (bright ? 90 : 30)) + ansi);
}

void Presenter::AppendCell(char32_t ch) { AppendUtf8(out_, Printable(ch)); }

}  // namespace platform
