// The signals the terminal session takes over while it owns the terminal.
#pragma once

#include <signal.h>

#include <algorithm>
#include <iterator>

namespace platform {

// Signals whose default action ends the process: each restores the terminal and removes a
// save's unfinished file first. (SIGIO and SIGPWR are ignored by default elsewhere.)
inline constexpr int kEndingSignals[] = {
    SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGSEGV, SIGBUS,    SIGFPE,  SIGILL,  SIGABRT,
    SIGTRAP, SIGSYS,  SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
#ifdef __linux__
    SIGIO,   SIGPWR,  SIGSTKFLT,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
};
// Ignored while the session lasts, so that the write that meets them fails with an error:
// a save past a file-size limit (SIGXFSZ) is reported as a failed save instead of ending
// the game half-way.
inline constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};
// Raised by a fault of the thread itself: no thread may block them.
inline constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};
// Above every signal number of the systems the game runs on.
inline constexpr int kMaxSessionSignal = 128;

inline bool IsIgnoredSignal(int sig) {
  return std::find(std::begin(kIgnoredSignals), std::end(kIgnoredSignals), sig) != std::end(kIgnoredSignals);
}

// Calls `visit` once for every signal the session changes: the ending ones, the real-time
// ones (their default ends the process too), the ignored ones, and the stop, continue and
// resize signals.
template <typename Visit>
void ForEachSessionSignal(Visit visit) {
  for (const int sig : kEndingSignals) visit(sig);
#ifdef SIGRTMIN
  for (int sig = SIGRTMIN; sig <= SIGRTMAX && sig < kMaxSessionSignal; ++sig) visit(sig);
#endif
  for (const int sig : kIgnoredSignals) visit(sig);
  for (const int sig : {SIGTSTP, SIGCONT, SIGWINCH}) visit(sig);
}

// Adds to `set` the session's signals that other threads (SDL's audio thread) block, so
// that they reach the game's thread, between its writes to the terminal.
inline void AddSessionSignals(sigset_t& set) {
  ForEachSessionSignal([&](int sig) {
    if (std::find(std::begin(kFaultSignals), std::end(kFaultSignals), sig) == std::end(kFaultSignals)) {
      sigaddset(&set, sig);
    }
  });
}

}  // namespace platform
