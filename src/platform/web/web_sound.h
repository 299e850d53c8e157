// The browser backend's background music: the page plays the WAV file through Web Audio.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace platform {

// The page fetches the file relative to itself and starts it once the player has pressed
// a key (browsers refuse to play before a user gesture). A file that cannot be loaded is
// reported on the page and the game goes on in silence.
std::unique_ptr<Sound> MakeWebSound();

}  // namespace platform
