// The terminal backend: real clock and sleep, tty input through the decoder, the presenter.
#include "platform/terminal/terminal_platform.h"

#include <signal.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/input_mode.h"
#include "platform/terminal/sdl_sound.h"

namespace platform {
namespace {

// Longest single wait for input, so resizes and stops are noticed even if a signal
// arrives just before the wait begins.
constexpr std::int64_t kMaxWaitMs = 100;
// With a pad open, a wait looks at it this often: the tty cannot wake it for the pad.
constexpr std::int64_t kPadWaitMs = 10;

std::int64_t MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

}  // namespace

TerminalPlatform::TerminalPlatform(TtySession& tty, bool truecolor)
    // The field stays 80 x 40 in any terminal: a smaller one shows a view of it.
    : Platform({80, 40}, {80, 40}),
      tty_(tty),
      decoder_(tty.KittyKeyboard()),
      terminalSize_(tty.Size()),
      startMs_(MonotonicMs()) {
  // Exact colours: the terminal's 16 colours become the console palette (put back when the
  // session restores the terminal), and the presenter's 16-colour codes show them.
  if (truecolor) tty.SetPalette(ClassicPaletteSequence());
  if (tty.ReplyOwed()) decoder_.ExpectReply(Milliseconds());
  sound_ = MakeTerminalSound();  // the sound backend: made on this line only
  // A legacy terminal with NumLock off sends the keypad's 8, 4, 6 and 2 as the arrow keys.
  if (tty.KittyKeyboard()) {
    SetInputModeName("kitty keyboard", "fire with NumLock on or off");
  } else {
    SetInputModeName("legacy keys", "fire with NumLock on; with it off 8 4 6 2 are arrows",
                     "This terminal sends no key releases: a tap moves the ship a short way, a\n"
                     "held key goes on after the keyboard's repeat delay, and a key pressed\n"
                     "while moving stops the move. Moving and firing at once needs a terminal\n"
                     "with the kitty keyboard protocol (kitty, foot, WezTerm, Ghostty), outside\n"
                     "tmux and screen.");
  }
}

TerminalPlatform::~TerminalPlatform() { SetInputModeName(nullptr); }

void TerminalPlatform::CheckTerminal() {
  if (tty_.TakeRedrawNeeded()) {
    presenter_.Invalidate();
    // Keys held when the program was stopped may have been let go unseen.
    Keys().ReleaseAll();
  }
  if (tty_.TakeResized()) {
    terminalSize_ = tty_.Size();
    presenter_.Invalidate();
  }
}

void TerminalPlatform::TakeInput() {
  CheckTerminal();
  const std::int64_t now = Milliseconds();
  // The game queries keys many times a pass: the tty is read at most once a millisecond,
  // and a query within the same millisecond uses what was read.
  if (now == lastInputMs_) return;
  lastInputMs_ = now;
  // Feeding nothing would only release lingering keys, which Advance does as well.
  if (const std::string bytes = tty_.Read(); !bytes.empty()) decoder_.Feed(bytes, now);
  if (tty_.InputClosed()) tty_.EndAsHangup();
  decoder_.Advance(now);
  for (const KeyEvent& event : decoder_.TakeEvents()) {
    switch (event.kind) {
      case KeyEvent::Kind::Press: Keys().Press(event.vk, event.ch); break;
      case KeyEvent::Kind::Repeat: Keys().Repeat(event.vk, event.ch); break;
      case KeyEvent::Kind::TapOver: Keys().EndTap(event.vk); break;
      case KeyEvent::Kind::Release: Keys().Release(event.vk); break;
      case KeyEvent::Kind::Interrupt: raise(SIGINT); break;
      case KeyEvent::Kind::Suspend: raise(SIGTSTP); break;
      case KeyEvent::Kind::FocusLost: Keys().ReleaseAll(); break;
    }
  }
  pads_.TakeInput(now, Keys());
}

void TerminalPlatform::WaitForInput() {
  std::int64_t timeout = kMaxWaitMs;
  if (const auto deadline = decoder_.NextDeadline()) {
    timeout = std::clamp<std::int64_t>(*deadline - Milliseconds(), 0, kMaxWaitMs);
  }
  if (pads_.Connected()) timeout = std::min(timeout, kPadWaitMs);
  tty_.WaitForInput(static_cast<int>(timeout));
  lastInputMs_ = -1;  // what ended the wait is read at once
}

void TerminalPlatform::Present() {
  CheckTerminal();
  const WindowRect window = Console().Window();
  const Coord field{window.right - window.left + 1, window.bottom - window.top + 1};
  const View view = view_.Follow(field, terminalSize_, WantedView());
  const std::string& bytes = presenter_.Render(Console(), terminalSize_, view);
  if (!bytes.empty()) tty_.Write(bytes);
}

std::int64_t TerminalPlatform::Milliseconds() { return MonotonicMs() - startMs_; }

std::int64_t TerminalPlatform::Seconds() { return static_cast<std::int64_t>(time(nullptr)); }

void TerminalPlatform::SleepMs(int ms) {
  // To a deadline on the steady clock, so a signal that cuts the sleep short (a resize, a
  // stop) leaves only the rest to sleep. The standard library's sleep, not clock_nanosleep,
  // which not every POSIX C library has (macOS's lacks it).
  std::this_thread::sleep_until(std::chrono::steady_clock::now() +
                                std::chrono::milliseconds(std::max(0, ms)));
}

}  // namespace platform
