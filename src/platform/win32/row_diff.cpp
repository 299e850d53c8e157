// Which rows of the console model changed since the last presentation.
#include "platform/win32/row_diff.h"

namespace platform {

std::vector<RowRun> RowDiff::Take(const ConsoleModel& model) {
  const Coord size = model.BufferSize();
  const bool all = !valid_ || size != size_;
  if (!all && model.Revision() == revision_) return {};
  if (all) {
    size_ = size;
    shown_.assign(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y), Cell{});
  }
  std::vector<RowRun> runs;
  for (int y = 0; y < size.y; ++y) {
    const auto row = shown_.begin() + static_cast<std::ptrdiff_t>(y) * size.x;
    bool changed = all;
    for (int x = 0; x < size.x; ++x) {
      if (row[x] != model.At(x, y)) {
        changed = true;
        row[x] = model.At(x, y);
      }
    }
    if (!changed) continue;
    if (!runs.empty() && runs.back().bottom == y - 1) {
      runs.back().bottom = y;
    } else {
      runs.push_back({y, y});
    }
  }
  valid_ = true;
  revision_ = model.Revision();
  return runs;
}

}  // namespace platform
