// A terminal emulator in memory (libvterm) that the terminal tests send our output to.
#pragma once

#include <string>
#include <string_view>

#include "platform/console_model.h"

struct VTerm;
struct VTermScreen;

class VtermScreen {
 public:
  VtermScreen(int columns, int rows);
  ~VtermScreen();
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  void Feed(std::string_view bytes);
  // What the emulated terminal sent back (answers to queries) since the last call.
  std::string TakeReplies();
  void Resize(int columns, int rows);

  // The character shown at (x, y); a never-written cell shows a blank.
  char32_t Char(int x, int y) const;
  // The console colour (0-15, bit 0 blue ... bit 3 intensity) that the cell's foreground
  // or background shows, from an ANSI index or an exact palette RGB; -1 for anything else.
  int Foreground(int x, int y) const;
  int Background(int x, int y) const;
  // All rows as UTF-8, joined with '\n'.
  std::string Text() const;
  bool AltScreen() const { return altScreen_; }
  bool CursorVisible() const { return cursorVisible_; }
  platform::Coord Cursor() const;

 private:
  static int OnTermProp(int prop, void* value, void* user);

  VTerm* vt_;
  VTermScreen* screen_;
  bool altScreen_ = false;
  bool cursorVisible_ = true;
};
