// The title theme: a sixteen-bar chiptune in A minor that loops.
#pragma once

#include "synth.h"

namespace music {

inline constexpr int kSampleRate = 22050;

// Renders the whole theme, mixed and normalised, one loop long.
Track RenderTheme();

}  // namespace music
