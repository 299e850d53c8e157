// SDL2 subsystems started for a terminal program: SDL's log kept off the terminal, no
// signal handlers of SDL's own, and SDL's threads started with the terminal's signals blocked.
#pragma once

#include <signal.h>

#include <cstdint>

namespace platform {

// While alive, the calling thread blocks the terminal's signals; threads started
// meanwhile (SDL's audio thread, the sound server client's, the device watchers) inherit
// that, so the signals keep reaching the game's thread, where they interrupt its waits.
class TerminalSignalsBlocked {
 public:
  TerminalSignalsBlocked();
  ~TerminalSignalsBlocked();
  TerminalSignalsBlocked(const TerminalSignalsBlocked&) = delete;
  TerminalSignalsBlocked& operator=(const TerminalSignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};

// SDL_InitSubSystem(flags) in that setting; false when SDL cannot start them.
bool StartSdlSubsystem(std::uint32_t flags);
// Stops what StartSdlSubsystem started; the last subsystem stopped ends SDL.
void StopSdlSubsystem(std::uint32_t flags);

}  // namespace platform
