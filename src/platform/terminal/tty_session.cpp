// Raw mode, alternate screen, keyboard protocol, stderr capture and signal-safe restore.
#include "platform/terminal/tty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/terminal/posix_whole_file.h"
#include "platform/terminal/session_signals.h"

namespace platform {
namespace {

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;
constexpr int kProbeTimeoutMs = 1000;
constexpr std::int64_t kHangUpCheckMs = 100;

// Focus reporting (?1004): a key let go while another window has the keyboard is never
// reported, so losing the focus must release every key.
constexpr char kEnter[] = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b=\x1b[?1004h";
constexpr char kPushKitty[] = "\x1b[>27u";
constexpr char kPopKitty[] = "\x1b[<u";
// Ends an interrupted synchronized update, pops the keyboard flags before the alternate
// screen is left (the terminal keeps them per screen), then undoes the rest of kEnter.
constexpr char kLeaveHead[] = "\x1b[?2026l";
constexpr char kLeaveTail[] = "\x1b[?1004l\x1b>\x1b[?7h\x1b[?25h\x1b[0m\x1b[?1049l";
// Puts the 16 ANSI colours back to the player's own palette after SetPalette.
constexpr char kResetPalette[] = "\x1b]104;0;1;2;3;4;5;6;7;8;9;10;11;12;13;14;15\x1b\\";
constexpr char kProbe[] = "\x1b[?u\x1b[c";
// On the way out, a terminal that does not read (paused, stuck) is given this long to take
// the restore and the collected messages; then they are given up, so a signal always ends
// the program.
constexpr std::int64_t kRestoreWriteMs = 1000;
// A write no larger than this never blocks on a pipe that polled writable.
constexpr std::size_t kRestoreChunk = 512;

// Everything the signal handlers need, prepared before they can run: they only call
// async-signal-safe functions on it.
struct RestoreState {
  termios saved{};
  termios raw{};
  char enter[512] = {};
  std::size_t enterLength = 0;
  char leave[128] = {};
  std::size_t leaveLength = 0;
  int savedStderr = -1;  // the real stderr while fd 2 points into the capture file
  int capture = -1;
  // The terminal, and the real stderr when it is a terminal too, opened once more without
  // blocking (an open file description of their own, so the shell's stays as it was).
  int restoreOut = -1;
  int restoreErr = -1;
};

RestoreState g_restore;
volatile sig_atomic_t g_active = 0;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_redraw = 0;

void WriteAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, data, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd p{fd, POLLOUT, 0};
        poll(&p, 1, 100);
        continue;
      }
      return;
    }
    data += n;
    length -= static_cast<std::size_t>(n);
  }
}

// Async-signal-safe (clock_gettime is).
std::int64_t MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

// Async-signal-safe: writes what `fd` takes before `deadlineMs`; false when it gave up.
bool WriteBefore(int fd, const char* data, std::size_t length, std::int64_t deadlineMs) {
  while (length > 0) {
    const std::int64_t left = deadlineMs - MonotonicMs();
    if (left <= 0) return false;
    pollfd p{fd, POLLOUT, 0};
    const int ready = poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return false;
    const ssize_t n = write(fd, data, std::min(length, kRestoreChunk));
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    data += n;
    length -= static_cast<std::size_t>(n);
  }
  return true;
}

// A descriptor of its own for the terminal `fd` is, that never blocks; -1 when `fd` is no
// terminal or cannot be opened again.
int NonBlockingTerminal(int fd) {
  const char* name = isatty(fd) ? ttyname(fd) : nullptr;
  return name == nullptr ? -1 : open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

// Async-signal-safe: the terminal as it was, then the collected stderr printed to it, all
// within kRestoreWriteMs however stuck the terminal is.
void Restore() {
  if (!g_active) return;
  g_active = 0;
  const std::int64_t deadline = MonotonicMs() + kRestoreWriteMs;
  WriteBefore(g_restore.restoreOut >= 0 ? g_restore.restoreOut : kOut, g_restore.leave,
              g_restore.leaveLength, deadline);
  // Not TCSADRAIN: that would wait for output a stuck terminal never takes.
  tcsetattr(kIn, TCSANOW, &g_restore.saved);
  if (g_restore.savedStderr >= 0) {
    dup2(g_restore.savedStderr, STDERR_FILENO);
    const int err = g_restore.restoreErr >= 0 ? g_restore.restoreErr : STDERR_FILENO;
    char buffer[4096];
    off_t offset = 0;
    for (;;) {
      const ssize_t n = pread(g_restore.capture, buffer, sizeof buffer, offset);
      if (n <= 0) break;
      if (!WriteBefore(err, buffer, static_cast<std::size_t>(n), deadline)) break;
      offset += n;
    }
    // Emptied for the next restore (after a stop); should it fail, text is printed twice.
    const int truncated = ftruncate(g_restore.capture, 0);
    (void)truncated;
  }
}

// Async-signal-safe: takes the terminal over again after a stop.
void Reenter() {
  if (g_active) return;
  tcsetattr(kIn, TCSADRAIN, &g_restore.raw);
  WriteAll(kOut, g_restore.enter, g_restore.enterLength);
  if (g_restore.savedStderr >= 0) dup2(g_restore.capture, STDERR_FILENO);
  g_active = 1;
  g_resized = 1;
  g_redraw = 1;
}

void Install(int sig, void (*handler)(int), int flags) {
  struct sigaction action{};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
}

void OnFatalSignal(int sig) {
  Restore();
  RemovePendingSave();
  // The handler was installed with SA_RESETHAND: the signal, raised again, takes its
  // default action once this handler returns, so the exit status and core dump are honest.
  raise(sig);
}

// Async-signal-safe: `sig` takes its default action now, also from inside its own handler
// (where it is blocked).
void RaiseWithDefaultAction(int sig) {
  signal(sig, SIG_DFL);
  sigset_t mask;
  sigemptyset(&mask);
  sigaddset(&mask, sig);
  sigprocmask(SIG_UNBLOCK, &mask, nullptr);
  raise(sig);
}

void OnStop(int) {
  const int savedErrno = errno;
  const bool wasActive = g_active != 0;
  Restore();
  RaiseWithDefaultAction(SIGTSTP);  // stops here until SIGCONT
  Install(SIGTSTP, OnStop, 0);
  if (wasActive) Reenter();
  errno = savedErrno;
}

void OnContinue(int) {
  // Stopped by a signal we could not catch: the shell may have reset the modes.
  const int savedErrno = errno;
  if (g_active) {
    tcsetattr(kIn, TCSADRAIN, &g_restore.raw);
    g_redraw = 1;
    g_resized = 1;
  }
  errno = savedErrno;
}

void OnResize(int) { g_resized = 1; }

void RestoreAtExit() { Restore(); }

// The dispositions found at start-up, by signal number, put back when the session ends.
struct sigaction g_previous[kMaxSessionSignal];

void InstallHandlers() {
  ForEachSessionSignal([](int sig) {
    sigaction(sig, nullptr, &g_previous[sig]);
    // A signal the caller chose to ignore (nohup, a job started with SIGINT ignored)
    // stays ignored.
    if (g_previous[sig].sa_handler == SIG_IGN) return;
    if (sig == SIGTSTP) {
      Install(sig, OnStop, 0);
    } else if (sig == SIGCONT) {
      Install(sig, OnContinue, 0);
    } else if (sig == SIGWINCH) {
      Install(sig, OnResize, 0);
    } else if (IsIgnoredSignal(sig)) {
      Install(sig, SIG_IGN, 0);
    } else {
      Install(sig, OnFatalSignal, SA_RESETHAND);
    }
  });
}

void RestoreHandlers() {
  ForEachSessionSignal([](int sig) { sigaction(sig, &g_previous[sig], nullptr); });
}

void Append(char* buffer, std::size_t& length, const char* text) {
  const std::size_t n = std::strlen(text);
  std::memcpy(buffer + length, text, n);
  length += n;
}

termios RawFrom(const termios& saved) {
  termios raw = saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // ISIG stays on: Ctrl+C and Ctrl+Z keep working where keys arrive as plain bytes.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 0;  // reads return at once with what is there
  raw.c_cc[VTIME] = 0;
  return raw;
}

// The terminal on standard input has hung up (its window closed, its pty master gone).
bool HungUp() {
  pollfd p{kIn, POLLIN, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// Sends the kitty keyboard query and DA1, then reads until DA1's answer (every terminal
// gives one) or a timeout. Answers are removed; other bytes (keys typed meanwhile) are
// returned in `typed`. True when the kitty query was answered before DA1; `answered` says
// whether DA1's answer came in time.
bool Probe(std::string& typed, bool& answered) {
  WriteAll(kOut, kProbe, sizeof kProbe - 1);
  std::string buffer;
  bool kitty = false;
  const std::int64_t deadline = MonotonicMs() + kProbeTimeoutMs;
  for (;;) {
    // Take complete private-marker answers (CSI ? ... final) out of the buffer.
    for (std::size_t start = buffer.find("\x1b[?"); start != std::string::npos;
         start = buffer.find("\x1b[?", start)) {
      std::size_t end = start + 3;
      while (end < buffer.size() && buffer[end] >= 0x20 && buffer[end] <= 0x3F) ++end;
      if (end >= buffer.size()) break;  // incomplete
      const char final = buffer[end];
      buffer.erase(start, end + 1 - start);
      if (final == 'u') kitty = true;
      if (final == 'c') {
        typed += buffer;
        answered = true;
        return kitty;
      }
    }
    const std::int64_t left = deadline - MonotonicMs();
    if (left <= 0) break;
    pollfd p{kIn, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    char chunk[256];
    const ssize_t n = read(kIn, chunk, sizeof chunk);
    if (n > 0) buffer.append(chunk, static_cast<std::size_t>(n));
  }
  typed += buffer;
  return false;
}

}  // namespace

TtySession::TtySession() {
  if (g_active) throw std::logic_error("the terminal is already taken over");
  if (!isatty(kIn) || !isatty(kOut)) {
    throw std::runtime_error("standard input and output must be a terminal");
  }
  if (tcgetattr(kIn, &g_restore.saved) != 0) {
    throw std::runtime_error(std::string("cannot read the terminal's settings: ") +
                             std::strerror(errno));
  }
  g_restore.raw = RawFrom(g_restore.saved);
  if (tcsetattr(kIn, TCSADRAIN, &g_restore.raw) != 0) {
    throw std::runtime_error(std::string("cannot set the terminal to raw mode: ") +
                             std::strerror(errno));
  }
  g_restore.leaveLength = 0;
  Append(g_restore.leave, g_restore.leaveLength, kLeaveHead);
  Append(g_restore.leave, g_restore.leaveLength, kLeaveTail);
  g_restore.restoreOut = NonBlockingTerminal(kOut);
  g_restore.restoreErr = NonBlockingTerminal(STDERR_FILENO);
  g_active = 1;
  InstallHandlers();
  static const bool atExitRegistered = (std::atexit(RestoreAtExit), true);
  (void)atExitRegistered;

  WriteAll(kOut, kEnter, sizeof kEnter - 1);
  bool answered = false;
  kitty_ = Probe(early_, answered);
  replyOwed_ = !answered;
  g_restore.enterLength = 0;
  Append(g_restore.enter, g_restore.enterLength, kEnter);
  if (kitty_) {
    WriteAll(kOut, kPushKitty, sizeof kPushKitty - 1);
    Append(g_restore.enter, g_restore.enterLength, kPushKitty);
    g_restore.leaveLength = 0;
    Append(g_restore.leave, g_restore.leaveLength, kLeaveHead);
    Append(g_restore.leave, g_restore.leaveLength, kPopKitty);
    Append(g_restore.leave, g_restore.leaveLength, kLeaveTail);
  }

  // From here on, stderr goes into an unlinked temporary file until the restore.
  const char* dir = std::getenv("TMPDIR");
  std::string pattern = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/varnholt-stderr-XXXXXX";
  const int capture = mkstemp(pattern.data());
  if (capture >= 0) {
    unlink(pattern.c_str());
    fcntl(capture, F_SETFL, fcntl(capture, F_GETFL) | O_APPEND);
    fcntl(capture, F_SETFD, FD_CLOEXEC);
    const int savedStderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (savedStderr >= 0 && dup2(capture, STDERR_FILENO) >= 0) {
      g_restore.capture = capture;
      g_restore.savedStderr = savedStderr;
    } else {
      if (savedStderr >= 0) close(savedStderr);
      close(capture);
    }
  }
}

TtySession::~TtySession() {
  // Signals that arrive from here on find the terminal restored and take their default.
  Restore();
  RestoreHandlers();
  if (g_restore.savedStderr >= 0) {
    close(g_restore.savedStderr);
    close(g_restore.capture);
    g_restore.savedStderr = -1;
    g_restore.capture = -1;
  }
  for (int* fd : {&g_restore.restoreOut, &g_restore.restoreErr}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

Coord TtySession::Size() const {
  winsize ws{};
  if (ioctl(kOut, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return {80, 40};
  return {ws.ws_col, ws.ws_row};
}

std::string TtySession::Read() {
  std::string bytes;
  bytes.swap(early_);
  char chunk[4096];
  for (;;) {
    const ssize_t n = read(kIn, chunk, sizeof chunk);
    if (n > 0) {
      bytes.append(chunk, static_cast<std::size_t>(n));
      if (static_cast<std::size_t>(n) < sizeof chunk) return bytes;  // all there was
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      if (errno == EIO) inputClosed_ = true;
      return bytes;
    }
    // Raw mode reads 0 bytes when nothing is there, and also at end of input: a hung-up
    // terminal tells the two apart by reporting POLLHUP. That poll costs more than the
    // read, so it is asked at most every kHangUpCheckMs, and at once after a wait that
    // saw the hang-up.
    const std::int64_t now = MonotonicMs();
    if (now >= nextHangUpCheckMs_) {
      nextHangUpCheckMs_ = now + kHangUpCheckMs;
      if (HungUp()) inputClosed_ = true;
    }
    return bytes;
  }
}

void TtySession::EndAsHangup() {
  Restore();
  RaiseWithDefaultAction(SIGHUP);
  _exit(128 + SIGHUP);
}

void TtySession::WaitForInput(int timeoutMs) {
  if (!early_.empty()) return;
  pollfd p{kIn, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    nextHangUpCheckMs_ = 0;
  }
}

void TtySession::SetPalette(std::string_view sequence) {
  constexpr std::size_t kReset = sizeof kResetPalette - 1;
  if (g_restore.enterLength + sequence.size() > sizeof g_restore.enter ||
      g_restore.leaveLength + kReset > sizeof g_restore.leave) {
    throw std::logic_error("palette sequence too long");
  }
  // The reset joins the restore before the palette changes, and becomes part of it with
  // one store of the length, so a signal never finds the palette set and no reset.
  if (!paletteSet_) {
    std::memcpy(g_restore.leave + g_restore.leaveLength, kResetPalette, kReset);
    g_restore.leaveLength += kReset;
    paletteSet_ = true;
  }
  WriteAll(kOut, sequence.data(), sequence.size());
  std::memcpy(g_restore.enter + g_restore.enterLength, sequence.data(), sequence.size());
  g_restore.enterLength += sequence.size();
}

void TtySession::AskForSize(Coord size) {
  const auto request = [](Coord c) {
    return "\x1b[8;" + std::to_string(c.y) + ";" + std::to_string(c.x) + "t";
  };
  const std::string ask = request(size);
  const std::string giveBack = request(Size());
  if (g_restore.enterLength + ask.size() > sizeof g_restore.enter ||
      g_restore.leaveLength + giveBack.size() > sizeof g_restore.leave) {
    throw std::logic_error("size request too long");
  }
  // As with the palette: the way back is part of the restore before the size changes.
  if (!sizeAsked_) {
    std::memcpy(g_restore.leave + g_restore.leaveLength, giveBack.data(), giveBack.size());
    g_restore.leaveLength += giveBack.size();
    sizeAsked_ = true;
  }
  WriteAll(kOut, ask.data(), ask.size());
  std::memcpy(g_restore.enter + g_restore.enterLength, ask.data(), ask.size());
  g_restore.enterLength += ask.size();
}

void TtySession::Write(std::string_view bytes) const { WriteAll(kOut, bytes.data(), bytes.size()); }

bool TtySession::TakeResized() {
  if (!g_resized) return false;
  g_resized = 0;
  return true;
}

bool TtySession::TakeRedrawNeeded() {
  if (!g_redraw) return false;
  g_redraw = 0;
  return true;
}

bool TerminalHasKittyKeyboard() {
  if (!isatty(kIn) || !isatty(kOut) || g_active) return false;
  termios saved{};
  if (tcgetattr(kIn, &saved) != 0) return false;
  const termios raw = RawFrom(saved);
  if (tcsetattr(kIn, TCSADRAIN, &raw) != 0) return false;
  std::string typed;
  bool answered = false;
  const bool kitty = Probe(typed, answered);
  tcsetattr(kIn, TCSADRAIN, &saved);
  return kitty;
}

}  // namespace platform
