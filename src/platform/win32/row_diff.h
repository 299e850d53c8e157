// What the console window shows of the model, and which of its rows changed since the last
// presentation.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/console_model.h"
#include "platform/view.h"

namespace platform {

// Fills `cells` with what a window shows of the model's window through `view`, row-major:
// view.columns wide and view.Height() high, the pinned rows last. The caller keeps `cells`
// from frame to frame, so a frame allocates nothing.
void ViewCells(const ConsoleModel& model, const View& view, std::vector<Cell>& cells);

// A run of neighbouring window rows, inclusive.
struct RowRun {
  int top = 0;
  int bottom = 0;
  bool operator==(const RowRun&) const = default;
};

// Remembers the frame it last reported and tells which rows differ from it, merged into
// runs, so the presenter writes each run with one console call.
class RowDiff {
 public:
  // The console's contents are unknown: the next call reports every row.
  void Invalidate() { valid_ = false; }
  // The runs of rows of `frame` (`size` cells, row-major) that differ from the previous
  // call's frame (every row after Invalidate or a change of size), top to bottom; remembers
  // this frame.
  std::vector<RowRun> Take(std::span<const Cell> frame, Coord size);

 private:
  bool valid_ = false;
  Coord size_{};
  std::vector<Cell> shown_;
};

}  // namespace platform
