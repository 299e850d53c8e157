// The small-terminal notice: its own model and presenter, so the game's screen is untouched.
#include "platform/terminal/small_terminal_notice.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/terminal/presenter.h"
#include "platform/terminal/terminal_platform.h"

namespace platform {
namespace {

constexpr Coord kWanted{80, 40};
// How long a terminal asked to grow has to do so before the notice shows.
constexpr int kGrowWaitMs = 300;
constexpr int kGrowPollMs = 20;
// Stands for a space at which a line is not broken ("80 x 40" stays together).
constexpr char kGlue = '\x01';

bool LargeEnough(Coord size) { return size.x >= kWanted.x && size.y >= kWanted.y; }

std::string SizeText(Coord size) {
  return std::to_string(size.x) + kGlue + 'x' + kGlue + std::to_string(size.y);
}

// The notice's lines as they read in a terminal of 40 columns or more; an empty line
// separates paragraphs.
std::vector<std::string> NoticeLines(Coord size) {
  return {"This terminal is " + SizeText(size) + " characters;",
          "Varnholt wants " + SizeText(kWanted) + ".",
          "",
          "Make the window larger or the font",
          "smaller (often Ctrl and minus):",
          "the game goes on once it fits.",
          "",
          "Or press a key to play here: the",
          "window shows the part of the field",
          "around your ship, with the status",
          "bar at its bottom."};
}

// `line` broken at spaces into pieces of at most `width` characters; a word longer than
// that is cut into pieces of the width.
std::vector<std::string> Wrap(const std::string& line, std::size_t width) {
  std::vector<std::string> pieces;
  std::string current;
  std::size_t at = 0;
  while (at < line.size()) {
    std::size_t end = line.find(' ', at);
    if (end == std::string::npos) end = line.size();
    std::string word = line.substr(at, end - at);
    at = end + 1;
    while (word.size() > width) {
      if (!current.empty()) pieces.push_back(std::exchange(current, {}));
      pieces.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    if (!current.empty() && current.size() + 1 + word.size() > width) {
      pieces.push_back(std::exchange(current, {}));
    }
    current += (current.empty() ? "" : " ") + word;
  }
  pieces.push_back(current);
  return pieces;
}

}  // namespace

void DrawSmallTerminalNotice(ConsoleModel& notice) {
  const Coord size = notice.BufferSize();
  // Two columns of margin on the left, and the last column left free, where a terminal
  // with auto-wrap off would overwrite one character with the next.
  const int left = size.x >= 8 ? 2 : 0;
  const auto width = static_cast<std::size_t>(std::max(1, size.x - left - 1));
  int row = size.y > 2 ? 1 : 0;
  for (const std::string& line : NoticeLines(size)) {
    for (std::string piece : Wrap(line, width)) {
      if (row >= size.y) return;
      std::replace(piece.begin(), piece.end(), kGlue, ' ');
      notice.SetCursor({left, row++});
      notice.WriteNarrow(piece);
    }
  }
}

void ShowSmallTerminalNotice(TerminalPlatform& platform) {
  platform.TakeInput();
  if (LargeEnough(platform.TerminalSize())) return;
  // A terminal that allows it grows at once (and shrinks back at the end); the notice is
  // for the others, after a moment to hear of the new size.
  const Coord found = platform.TerminalSize();
  platform.Tty().AskForSize({std::max(found.x, kWanted.x), std::max(found.y, kWanted.y)});
  for (int waited = 0; waited < kGrowWaitMs && !LargeEnough(platform.TerminalSize());
       waited += kGrowPollMs) {
    platform.Tty().WaitForInput(kGrowPollMs);
    platform.TakeInput();
  }
  if (LargeEnough(platform.TerminalSize())) return;
  const std::uint64_t presses = platform.Keys().PressCount();
  Presenter presenter;
  Coord shownFor{-1, -1};
  for (;;) {
    const Coord size = platform.TerminalSize();
    if (LargeEnough(size) || platform.Keys().PressCount() != presses) break;
    if (size != shownFor) {
      ConsoleModel notice(size, size);
      notice.SetWrapAtEol(false);
      DrawSmallTerminalNotice(notice);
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
