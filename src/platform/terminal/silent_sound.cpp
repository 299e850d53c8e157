// A sound service that accepts every call and plays nothing.
#include "platform/terminal/silent_sound.h"

namespace platform {

void SilentSound::PlayLoop(const std::string&) {}

void SilentSound::Stop() {}

}  // namespace platform
