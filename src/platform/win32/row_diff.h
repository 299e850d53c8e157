// Which rows of the console model changed since the last presentation.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/console_model.h"

namespace platform {

// A run of neighbouring buffer rows, inclusive.
struct RowRun {
  int top = 0;
  int bottom = 0;
  bool operator==(const RowRun&) const = default;
};

// Remembers the buffer it last reported and tells which rows differ from it, merged into
// runs, so the presenter writes each run with one console call.
class RowDiff {
 public:
  // The console's contents are unknown: the next call reports every row.
  void Invalidate() { valid_ = false; }
  // The runs of rows of `model` that differ from the previous call's buffer (every row
  // after Invalidate or a change of buffer size), top to bottom; remembers this buffer.
  std::vector<RowRun> Take(const ConsoleModel& model);

 private:
  bool valid_ = false;
  Coord size_{};
  std::uint64_t revision_ = 0;
  std::vector<Cell> shown_;
};

}  // namespace platform
