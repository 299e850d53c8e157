// The view of the field in a small window: pinned rows at the bottom, the rest following.
#include "platform/view.h"

#include <algorithm>

namespace platform {
namespace {

// The first of `span` cells shown out of `limit`, starting from `previous`, moved as little
// as keeps first..last inside with up to `margin` cells on either side. What is too large
// to fit shows from its start.
int Scroll(int previous, int first, int last, int span, int limit, int margin) {
  const int most = std::max(0, limit - span);
  int start = std::clamp(previous, 0, most);
  if (last < first) return start;
  const int slack = span - (last - first + 1);
  if (slack < 0) return std::clamp(first, 0, most);
  const int room = std::min(margin, slack / 2);
  const int lo = first - room;
  const int hi = last + room;
  if (lo < start) start = lo;
  if (hi > start + span - 1) start = hi - span + 1;
  return std::clamp(start, 0, most);
}

}  // namespace

bool View::Shows(Coord at, Coord& shownAt) const {
  const int x = at.x - left;
  if (x < 0 || x >= columns) return false;
  if (at.y >= top && at.y < top + rows) {
    shownAt = {x, at.y - top};
    return true;
  }
  if (at.y >= pinnedTop && at.y < pinnedTop + pinnedRows) {
    shownAt = {x, rows + (at.y - pinnedTop)};
    return true;
  }
  return false;
}

View ViewFollower::Follow(Coord field, Coord window, const ViewRequest& request) {
  View view;
  view.columns = std::clamp(window.x, 0, field.x);
  left_ = Scroll(left_, request.keep.left, request.keep.right, view.columns, field.x, kMargin);
  view.left = left_;

  const int height = std::max(0, window.y);
  if (height >= field.y) {
    top_ = 0;
    view.rows = field.y;
    return view;
  }
  const int pinnedTop = std::clamp(request.pinnedTop, 0, field.y);
  const int pinnedBottom = std::min(request.pinnedBottom, field.y - 1);
  // At least half the window scrolls, however many rows a screen pins.
  view.pinnedRows = std::clamp(pinnedBottom - pinnedTop + 1, 0, height / 2);
  view.pinnedTop = pinnedTop;
  // The scrolling rows range over the field above the pinned ones.
  const int limit = view.pinnedRows > 0 ? pinnedTop : field.y;
  view.rows = std::min(height - view.pinnedRows, limit);
  const int keepTop = std::max(request.keep.top, 0);
  const int keepBottom = std::min(request.keep.bottom, limit - 1);
  top_ = Scroll(top_, keepTop, keepBottom, view.rows, limit, kMargin);
  view.top = top_;
  return view;
}

}  // namespace platform
