// The win32 backend's background music: a WAV file looped by PlaySoundW.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace platform {

// PlaySoundW plays asynchronously on the system's own thread; a file that is missing or
// cannot be played stays silent (no default sound in its place).
std::unique_ptr<Sound> MakeWin32Sound();

}  // namespace platform
