// Overflow-safe score arithmetic.
#include "objects/score_change.h"

#include <algorithm>
#include <limits>

// Adds in 64 bits before clamping, so a score of 50 with a change of -100 gives 0.
std::int32_t ScoreAfter(std::int32_t score, std::int64_t change) {
  const std::int64_t sum = static_cast<std::int64_t>(score) + change;
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
}
