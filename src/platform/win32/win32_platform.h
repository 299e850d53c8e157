// The win32 backend: the console model shown with row writes, keys from console input
// records, the real clock and PlaySoundW.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/platform.h"
#include "platform/win32/console_input.h"
#include "platform/win32/row_diff.h"
#include "platform/win32/win32_console.h"

namespace platform {

class Win32Platform : public Platform {
 public:
  // Runs on `console` for the platform's lifetime.
  explicit Win32Platform(Win32Console& console);
  ~Win32Platform() override;

  Sound& Audio() override { return *sound_; }
  void TakeInput() override;
  void WaitForInput() override;
  void Present() override;
  std::int64_t Milliseconds() override;
  std::int64_t Seconds() override;
  void SleepMs(int ms) override;

 private:
  // Takes in a change of the largest window the console can show (a resized terminal).
  void CheckLargestWindow();
  // Writes buffer rows `top` to `bottom` of the model's window to the console.
  void ShowRows(int top, int bottom);

  Win32Console& console_;
  ConsoleInput input_;
  RowDiff rows_;
  std::unique_ptr<Sound> sound_;
  std::int64_t ticksPerSecond_;
  std::int64_t startTicks_;
  // Input is read at most once per millisecond: each read is a round trip to the console
  // (to wineserver under wine), and the game queries keys many times a frame.
  std::int64_t lastReadMs_ = -1;
  std::int64_t nextSizeCheckMs_ = 0;
  Coord largest_;
  // What the console shows; -1 or empty = unknown.
  WindowRect shownWindow_{-1, -1, -1, -1};
  Coord shownCursor_{-1, -1};
  int shownCursorVisible_ = -1;
};

}  // namespace platform
