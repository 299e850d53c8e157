// The small-terminal notice: its own model and presenter, so the game's screen is untouched.
#include "platform/terminal/small_terminal_notice.h"

#include <algorithm>
#include <string>

#include "platform/terminal/presenter.h"
#include "platform/terminal/terminal_platform.h"

namespace platform {
namespace {

constexpr Coord kWanted{80, 40};

bool LargeEnough(Coord size) { return size.x >= kWanted.x && size.y >= kWanted.y; }

std::string NoticeFor(Coord size) {
  return "This terminal is " + std::to_string(size.x) + " x " + std::to_string(size.y) +
         " characters;\nVarnholt wants " + std::to_string(kWanted.x) + " x " +
         std::to_string(kWanted.y) + ".\n\nMake the window larger or the font\n"
         "smaller (often Ctrl and minus):\nthe game goes on once it fits.\n\n"
         "Or press a key to play in\nthis smaller window.";
}

}  // namespace

void ShowSmallTerminalNotice(TerminalPlatform& platform) {
  platform.TakeInput();
  if (LargeEnough(platform.TerminalSize())) return;
  const std::uint64_t presses = platform.Keys().PressCount();
  Presenter presenter(false);
  Coord shownFor{-1, -1};
  for (;;) {
    const Coord size = platform.TerminalSize();
    if (LargeEnough(size) || platform.Keys().PressCount() != presses) break;
    if (size != shownFor) {
      ConsoleModel notice(size, size);
      notice.SetWrapAtEol(false);
      int row = 1;
      notice.SetCursor({2, std::min(row, size.y - 1)});
      for (char c : NoticeFor(size)) {
        if (c == '\n') {
          notice.SetCursor({std::min(2, size.x - 1), std::min(++row, size.y - 1)});
        } else {
          notice.WriteNarrow(std::string(1, c));
        }
      }
      notice.SetCursorVisible(false);
      presenter.Invalidate();
      platform.Tty().Write(presenter.Render(notice, size));
      shownFor = size;
    }
    platform.WaitForInput();
    platform.TakeInput();
  }
  // The key that ended the notice is not for the game.
  platform.Keys().FlushChars();
  for (int vk = 0; vk < 256; ++vk) platform.Keys().Query(vk);
  platform.ForceRedraw();
}

}  // namespace platform
