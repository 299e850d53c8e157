// The win32 backend: the console model shown with row writes, keys from console input
// records, the real clock and PlaySoundW.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "platform/view.h"
#include "platform/win32/console_input.h"
#include "platform/win32/row_diff.h"
#include "platform/win32/win32_console.h"
#include "platform/win32/xinput_pads.h"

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
  // Takes in a change of the console's size (a resized window or terminal): asks for as much
  // of the field as fits, and reads the window the console gives.
  void CheckWindow();
  // Writes window rows run.top to run.bottom of `cells` (`size` cells, the view's) to the
  // console.
  void ShowRows(const std::vector<Cell>& cells, Coord size, const RowRun& run);

  Win32Console& console_;
  ConsoleInput input_;
  XInputPads pads_;
  RowDiff rows_;
  std::vector<Cell> frame_;  // the view's cells of the frame being shown
  ViewFollower view_;
  std::unique_ptr<Sound> sound_;
  std::int64_t ticksPerSecond_;
  std::int64_t startTicks_;
  // Input is read at most once per millisecond: each read is a round trip to the console
  // (to wineserver under wine), and the game queries keys many times a frame.
  std::int64_t lastReadMs_ = -1;
  std::int64_t nextSizeCheckMs_ = 0;
  Coord requested_{-1, -1};  // the buffer and window size last asked for
  Coord window_{1, 1};       // the console's window
  // What the console shows; -1 or an empty view = unknown (an empty view is never shown,
  // so the next frame draws every row).
  View shownView_{};
  std::uint64_t shownRevision_ = 0;
  Coord shownCursor_{-1, -1};
  int shownCursorVisible_ = -1;
};

}  // namespace platform
