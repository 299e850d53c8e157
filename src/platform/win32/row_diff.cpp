// What the console window shows of the model, and which of its rows changed since the last
// presentation.
#include "platform/win32/row_diff.h"

#include <algorithm>

namespace platform {

// Copies the visible part of the model into a row-major frame, then compares such a frame with the
// copy in shown_ and returns the changed rows as inclusive runs. The copy is brought up to date
// during the comparison, so a returned run is not reported again unless the row changes or
// Invalidate is called.
void ViewCells(const ConsoleModel& model, const View& view, std::vector<Cell>& cells) {
  const WindowRect window = model.Window();
  cells.clear();
  cells.reserve(static_cast<std::size_t>(view.columns) * static_cast<std::size_t>(view.Height()));
  for (int y = 0; y < view.Height(); ++y) {
    const int row = window.top + view.FieldRow(y);
    for (int x = 0; x < view.columns; ++x) cells.push_back(model.At(window.left + view.left + x, row));
  }
}

std::vector<RowRun> RowDiff::Take(std::span<const Cell> frame, Coord size) {
  const bool all = !valid_ || size != size_;
  if (all) {
    size_ = size;
    shown_.assign(frame.begin(), frame.end());
  }
  std::vector<RowRun> runs;
  for (int y = 0; y < size.y; ++y) {
    const auto from = static_cast<std::ptrdiff_t>(y) * size.x;
    const auto row = frame.begin() + from;
    bool changed = all;
    if (!all && !std::equal(row, row + size.x, shown_.begin() + from)) {
      std::copy(row, row + size.x, shown_.begin() + from);
      changed = true;
    }
    if (!changed) continue;
    // Only a row directly below the last run extends it: changed rows 3, 4 and 6 give {3, 4} and
    // {6, 6}.
    if (!runs.empty() && runs.back().bottom == y - 1) {
      runs.back().bottom = y;
    } else {
      runs.push_back({y, y});
    }
  }
  valid_ = true;
  return runs;
}

}  // namespace platform
