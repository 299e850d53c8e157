// The terminal backend: the console model shown by the presenter, keys from the tty bytes.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/platform.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/presenter.h"
#include "platform/terminal/sdl_gamepads.h"
#include "platform/terminal/tty_session.h"

namespace platform {

class TerminalPlatform : public Platform {
 public:
  // Runs on `tty` for the platform's lifetime; `truecolor`: the terminal shows exact RGB,
  // so its 16 colours are set to the console palette for the session.
  TerminalPlatform(TtySession& tty, bool truecolor);
  ~TerminalPlatform() override;

  Sound& Audio() override { return *sound_; }
  void TakeInput() override;
  void WaitForInput() override;
  void Present() override;
  std::int64_t Milliseconds() override;
  std::int64_t Seconds() override;
  void SleepMs(int ms) override;

  // The terminal's size as last seen (updated on SIGWINCH).
  Coord TerminalSize() const { return terminalSize_; }
  TtySession& Tty() { return tty_; }
  // The next presentation draws everything (after something else drew on the terminal).
  void ForceRedraw() { presenter_.Invalidate(); }

 private:
  // Takes in a resize or a return from a stop.
  void CheckTerminal();

  TtySession& tty_;
  KeyDecoder decoder_;
  Presenter presenter_;
  ViewFollower view_;
  std::unique_ptr<Sound> sound_;
  SdlGamepads pads_;
  Coord terminalSize_;
  std::int64_t startMs_;
  std::int64_t lastInputMs_ = -1;  // when the tty was last read
};

}  // namespace platform
