// Writes a track as a 16-bit mono PCM WAV file.
#pragma once

#include <string>

#include "synth.h"

namespace music {

// Writes `track` (samples in -1..1) to `path`; false when the file cannot be written.
bool WriteWav(const Track& track, const std::string& path);

}  // namespace music
