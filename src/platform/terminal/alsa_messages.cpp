// ALSA's messages silenced through its error-handler hook, reached with dlopen: the game
// does not link ALSA, and SDL, which loads the same library, gets the same handler.
#include "platform/terminal/alsa_messages.h"

#include <dlfcn.h>

#include <cstdlib>

namespace platform {
namespace {

// The shape of ALSA's error handler and of the call that sets it.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                              const char* format, ...);
using SetErrorHandler = int (*)(ErrorHandler);

void Silent(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void SilenceAlsaMessages() {
  if (std::getenv("VARNHOLT_ALSA_MESSAGES") != nullptr) return;
  // Kept loaded for the program's life, so the handler stays in place while SDL uses it.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (alsa == nullptr) return;
  if (void* set = dlsym(alsa, "snd_lib_error_set_handler")) {
    reinterpret_cast<SetErrorHandler>(set)(Silent);
  }
}

}  // namespace platform
