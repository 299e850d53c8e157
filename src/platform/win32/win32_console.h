// The Windows console for the program's lifetime: its own screen buffer, input modes, the
// timer resolution, and the player's console given back at every exit.
#pragma once

#include <atomic>

#include "platform/console_model.h"

namespace platform {

// Saves the player's active buffer, modes and title, makes an 80 x 40 screen buffer of the
// game's own active (asking for a window of that size, which a console window grows to
// where the screen has room, and a terminal's console cannot) and sets the input mode
// to key, focus and size records without line editing. Everything comes back in the
// destructor, on Ctrl+C, Ctrl+Break, closing the window, log-off and shut-down (the
// control handler), on a crash (the unhandled-exception filter) and when an exception
// ends the program uncaught (the terminate handler). One at a time.
class Win32Console {
 public:
  // Whether standard input is a console (not a file or a pipe); the game needs one.
  static bool StandardInputIsConsole();
  // Throws std::runtime_error when standard input is not a console.
  Win32Console();
  ~Win32Console();
  Win32Console(const Win32Console&) = delete;
  Win32Console& operator=(const Win32Console&) = delete;

  // The console's handles (HANDLE values): its input, and the game's screen buffer.
  void* Input() const { return input_; }
  void* Buffer() const { return buffer_; }
  // The largest window the console can show now (it follows the terminal under wine and
  // the screen and font size in a console window).
  Coord LargestWindowSize() const;
  // The size of the window the console shows the game's buffer in now.
  Coord WindowSize() const;
  // Give the game's buffer this size / its window this rectangle, as far as the console
  // lets; the window is shrunk first where the buffer would otherwise not fit it.
  void SetBufferSize(Coord size);
  void SetWindow(WindowRect rect);

  // Gives the player's console back; later calls do nothing. Safe from any thread.
  void Restore();

 private:
  void* input_ = nullptr;
  void* playerBuffer_ = nullptr;
  void* buffer_ = nullptr;
  unsigned long playerInputMode_ = 0;
  unsigned long playerOutputMode_ = 0;
  wchar_t playerTitle_[1024] = {};
  bool titleSaved_ = false;
  std::atomic<bool> restored_{false};
};

}  // namespace platform
