// The libvterm wrapper of the terminal tests.
#include "vterm_screen.h"

#include <vterm.h>

#include <array>

namespace {

// Wraps a libvterm terminal so tests can read back what a program's output would show. Bytes enter
// through Feed, which updates the cells and, through OnTermProp, the two mode flags; the answers
// libvterm queues meanwhile wait for TakeReplies. Cell colours are translated to console colour
// numbers, with -1 for those that have none.
struct Rgb {
  int r, g, b;
};

// The classic console palette by colour number.
constexpr std::array<Rgb, 16> kConsolePalette = {{
    {0, 0, 0}, {0, 0, 128}, {0, 128, 0}, {0, 128, 128},
    {128, 0, 0}, {128, 0, 128}, {128, 128, 0}, {192, 192, 192},
    {128, 128, 128}, {0, 0, 255}, {0, 255, 0}, {0, 255, 255},
    {255, 0, 0}, {255, 0, 255}, {255, 255, 0}, {255, 255, 255},
}};

int ConsoleColour(const VTermColor& colour) {
  // Tested first because a default colour still carries a value: a default black would otherwise
  // match palette entry 0.
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
  // Swaps bits 0 and 2 and keeps the others: index 9, bright red, gives 4 | 8 = 12, the palette's
  // {255, 0, 0}.
  if (VTERM_COLOR_IS_INDEXED(&colour)) {
    const int idx = colour.indexed.idx;
    if (idx > 15) return -1;
    // ANSI red = 1, blue = 4; the console has them the other way round.
    return ((idx & 1) << 2) | (idx & 2) | ((idx & 4) >> 2) | (idx & 8);
  }
  for (std::size_t n = 0; n < kConsolePalette.size(); ++n) {
    const Rgb& c = kConsolePalette[n];
    if (colour.rgb.red == c.r && colour.rgb.green == c.g && colour.rgb.blue == c.b) {
      return static_cast<int>(n);
    }
  }
  return -1;
}

}  // namespace

VtermScreen::VtermScreen(int columns, int rows) : vt_(vterm_new(rows, columns)) {
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_enable_altscreen(screen_, 1);
  // Static because libvterm keeps the pointer, not a copy; all instances share the table, and
  // `this` tells them apart.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
      return OnTermProp(prop, value, user);
    };
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  // libvterm needs a reset before the screen is used; with the callbacks already set, the
  // properties it sets reach OnTermProp.
  vterm_screen_reset(screen_, 1);
}

VtermScreen::~VtermScreen() { vterm_free(vt_); }

int VtermScreen::OnTermProp(int prop, void* value, void* user) {
  auto* self = static_cast<VtermScreen*>(user);
  const auto* v = static_cast<VTermValue*>(value);
  if (prop == VTERM_PROP_ALTSCREEN) self->altScreen_ = v->boolean != 0;
  if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = v->boolean != 0;
  return 1;
}

void VtermScreen::Feed(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

std::string VtermScreen::TakeReplies() {
  std::string replies;
  char buffer[256];
  // Reads until nothing is left, so replies longer than the buffer arrive whole: 600 bytes come as
  // 256, 256 and 88.
  for (;;) {
    const std::size_t n = vterm_output_read(vt_, buffer, sizeof buffer);
    if (n == 0) return replies;
    replies.append(buffer, n);
  }
}

void VtermScreen::Resize(int columns, int rows) { vterm_set_size(vt_, rows, columns); }

char32_t VtermScreen::Char(int x, int y) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell);
  return cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
}

int VtermScreen::Foreground(int x, int y) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell);
  return ConsoleColour(cell.fg);
}

int VtermScreen::Background(int x, int y) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell);
  return ConsoleColour(cell.bg);
}

std::string VtermScreen::Text() const {
  int rows = 0;
  int columns = 0;
  // Asks libvterm for the size, so the text follows a Resize. Each row ends in a newline, so a
  // search doesn't match text wrapped across rows.
  vterm_get_size(vt_, &rows, &columns);
  std::string text;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) platform::AppendUtf8(text, Char(x, y));
    text += '\n';
  }
  return text;
}

platform::Coord VtermScreen::Cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return {pos.col, pos.row};
}
