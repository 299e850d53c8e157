// A program in a pseudo-terminal whose terminal is libvterm, for the end-to-end tests: what
// the program writes shows on the screen, and the screen's answers to its queries go
// back. Every wait gives up at a deadline; a failed write to the program fails the test.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/console_model.h"
#include "pty_program.h"
#include "vterm_screen.h"

class VtermProgram {
 public:
  // `deadlineMs` bounds each wait. After the program ends, its output is still taken in
  // until `settleMs` pass without any.
  VtermProgram(platform::Coord size, const std::string& dirName, int deadlineMs, int settleMs);
  virtual ~VtermProgram() = default;
  VtermProgram(const VtermProgram&) = delete;
  VtermProgram& operator=(const VtermProgram&) = delete;

  void Start(const PtyProgram::Launch& launch) { pty_.Start(launch); }

  // Takes in what the program wrote within `timeoutMs`; false when nothing came.
  bool Pump(int timeoutMs);
  bool WaitUntil(const std::function<bool()>& condition);
  bool Shows(std::string_view text) const;
  bool WaitForText(std::string_view text);
  // Sends `keys` every two seconds until `text` shows: a screen that flushes the input
  // while it builds up swallows what came too early.
  bool SendUntil(std::string_view keys, std::string_view text);
  void Send(std::string_view bytes);
  // Waits for the program to end, sending `keys` again every two seconds (a loading
  // screen may swallow the first); returns the wait status, or -1 at the deadline.
  int WaitExit(std::string_view keys = {});
  // Waits for `condition`, sending `keys` (when there are any) every two seconds.
  bool WaitSending(std::string_view keys, const std::function<bool()>& condition);

  pid_t Pid() const { return pty_.Pid(); }
  const std::filesystem::path& Dir() const { return pty_.Dir(); }
  VtermScreen& Screen() { return screen_; }
  const VtermScreen& Screen() const { return screen_; }
  PtyProgram& Pty() { return pty_; }

 protected:
  // What the program wrote, as it comes, before the screen takes it in.
  virtual void Saw(std::string_view) {}

 private:
  PtyProgram pty_;
  VtermScreen screen_;
  int deadlineMs_;
  int settleMs_;
};
