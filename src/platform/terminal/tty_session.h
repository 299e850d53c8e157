// The terminal's lifetime: one object owns the tty on standard input and output.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console_model.h"

namespace platform {

// From construction to destruction the terminal is in raw mode with non-blocking reads,
// on the alternate screen, cursor hidden, auto-wrap off, application keypad on, and (where
// the terminal answers the query) with the kitty keyboard flags 27 pushed. Whatever is
// written to stderr meanwhile is collected and printed once the terminal is restored.
// Restoring also happens on every signal whose default action ends the process (then the
// signal is raised again, once a save's unfinished file is removed), and around SIGTSTP
// (re-entered on SIGCONT, with a redraw); SIGPIPE and SIGXFSZ are ignored meanwhile. The
// restore gives a terminal that does not read about a second, then gives up.
// Only one session exists at a time.
class TtySession {
 public:
  // Throws std::runtime_error when standard input or output is no terminal or the terminal
  // cannot be set up.
  TtySession();
  ~TtySession();
  TtySession(const TtySession&) = delete;
  TtySession& operator=(const TtySession&) = delete;

  bool KittyKeyboard() const { return kitty_; }
  // True when the terminal had not answered the start-up query when the session began: its
  // answer may still come, late or in pieces, among the first keys.
  bool ReplyOwed() const { return replyOwed_; }
  // The terminal's size in cells now.
  Coord Size() const;
  // Everything the terminal has sent so far, without waiting (possibly nothing).
  std::string Read();
  // True once a read found the terminal gone (end of input, an I/O error, a hang-up).
  bool InputClosed() const { return inputClosed_; }
  // Ends the program as the hang-up signal does, also when that signal is ignored (nothing
  // can be read or shown any more): the terminal restored as far as it still exists, then
  // the process killed by SIGHUP. Called between the game's steps, so no file is half written.
  [[noreturn]] void EndAsHangup();
  // Blocks until input arrives, a signal comes in or `timeoutMs` pass.
  void WaitForInput(int timeoutMs);
  // Writes `sequence`, which sets palette colours, now and again on every re-entry after a
  // stop; every restore resets the 16 ANSI colours to the terminal's own (OSC 104).
  void SetPalette(std::string_view sequence);
  // Asks the terminal to become `size` cells large (CSI 8 t, which terminals that allow it
  // honour and others ignore), now and again on every re-entry after a stop; every restore
  // asks for the size it had at the first call.
  void AskForSize(Coord size);
  // Writes all of `bytes` to the terminal.
  void Write(std::string_view bytes) const;
  // True once after the terminal changed size.
  bool TakeResized();
  // True once after the terminal's contents were lost (return from a stop).
  bool TakeRedrawNeeded();

 private:
  bool kitty_ = false;
  bool replyOwed_ = false;
  bool inputClosed_ = false;
  std::int64_t nextHangUpCheckMs_ = 0;  // when a read of nothing next asks for a hang-up
  bool paletteSet_ = false;
  bool sizeAsked_ = false;
  std::string early_;  // keys typed while the keyboard query was answered
};

// Whether the terminal on standard input and output answers the kitty keyboard query;
// false when either is not a terminal. Leaves the terminal as it was.
bool TerminalHasKittyKeyboard();

}  // namespace platform
