// Starting SDL2 subsystems under a terminal.
#include "platform/terminal/sdl_start.h"

#include <SDL.h>

#include "platform/terminal/session_signals.h"

namespace platform {
namespace {

// SDL's log would write to the terminal the game is drawing on.
void DiscardLog(void*, int, SDL_LogPriority, const char*) {}

}  // namespace

TerminalSignalsBlocked::TerminalSignalsBlocked() {
  sigset_t set;
  sigemptyset(&set);
  AddSessionSignals(set);
  pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

TerminalSignalsBlocked::~TerminalSignalsBlocked() {
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

bool StartSdlSubsystem(std::uint32_t flags) {
  SDL_LogSetOutputFunction(DiscardLog, nullptr);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const TerminalSignalsBlocked blocked;
  return SDL_InitSubSystem(flags) == 0;
}

void StopSdlSubsystem(std::uint32_t flags) {
  SDL_QuitSubSystem(flags);
  if (SDL_WasInit(0) == 0) SDL_Quit();
}

}  // namespace platform
