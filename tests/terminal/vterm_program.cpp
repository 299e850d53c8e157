// A program in a pseudo-terminal whose terminal is libvterm.
#include "vterm_program.h"

#include <gtest/gtest.h>

#include <optional>

// Drives a program in a pseudo-terminal against an emulated screen, moving output only while a
// caller pumps. Pump takes one chunk from the pty, offers it to Saw, feeds the screen and sends
// the screen's replies back. The waits share WaitSending, which alternates between testing a
// condition and pumping.
VtermProgram::VtermProgram(platform::Coord size, const std::string& dirName, int deadlineMs,
                           int settleMs)
    : pty_(size.x, size.y, dirName),
      screen_(size.x, size.y),
      deadlineMs_(deadlineMs),
      settleMs_(settleMs) {}

bool VtermProgram::Pump(int timeoutMs) {
  const std::optional<std::string> output = pty_.Read(timeoutMs);
  if (!output || output->empty()) return false;
  Saw(*output);
  screen_.Feed(*output);
  Send(screen_.TakeReplies());
  return true;
}

bool VtermProgram::WaitSending(std::string_view keys, const std::function<bool()>& condition) {
  const std::int64_t deadline = NowMs() + deadlineMs_;
  // Zero makes the first send immediate; later ones follow at least 2000 ms apart.
  std::int64_t nextSend = 0;
  for (;;) {
    if (!keys.empty() && NowMs() >= nextSend) {
      Send(keys);
      nextSend = NowMs() + 2000;
    }
    // Tested before the deadline, so a condition met during the last Pump still counts.
    if (condition()) return true;
    if (NowMs() > deadline) return false;
    Pump(50);
  }
}

bool VtermProgram::WaitUntil(const std::function<bool()>& condition) {
  return WaitSending({}, condition);
}

bool VtermProgram::Shows(std::string_view text) const {
  return screen_.Text().find(text) != std::string::npos;
}

bool VtermProgram::WaitForText(std::string_view text) {
  return WaitUntil([&] { return Shows(text); });
}

bool VtermProgram::SendUntil(std::string_view keys, std::string_view text) {
  return WaitSending(keys, [&] { return Shows(text); });
}

void VtermProgram::Send(std::string_view bytes) {
  if (!pty_.Send(bytes)) ADD_FAILURE() << "write";
}

int VtermProgram::WaitExit(std::string_view keys) {
  std::optional<int> status;
  if (!WaitSending(keys, [&] { return (status = pty_.Exited()).has_value(); })) return -1;
  // What it wrote last may still be on its way.
  for (int chunks = 0; chunks < 100; ++chunks) {
    // A quiet settleMs_ ends the drain; the cap of 100 chunks ends it for output that keeps
    // coming.
    if (!Pump(settleMs_)) break;
  }
  return *status;
}
