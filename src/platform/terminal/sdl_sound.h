// The terminal backend's background music: a WAV file looped through SDL2's own audio.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace platform {

// The terminal platform creates one at start-up. The audio device is opened on the first
// PlayLoop; without a device, or when a file cannot be loaded, the music stays silent and
// every call returns at once. SDL's audio is process-wide: keep one at a time.
std::unique_ptr<Sound> MakeTerminalSound();

}  // namespace platform
