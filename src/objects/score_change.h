// The one rule for every change of the player's score.
#pragma once

#include <cstdint>

// `score` + `change`, computed without overflow: a negative result is 0, one beyond the
// largest int stays at the largest int.
std::int32_t ScoreAfter(std::int32_t score, std::int64_t change);
