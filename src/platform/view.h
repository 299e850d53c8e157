// What part of the game's field a window smaller than the field shows: chosen here once for
// every presenter (terminal, Windows console), from what the screen asks to keep in view.
#pragma once

#include "platform/console_model.h"

namespace platform {

// What a screen asks a smaller window to show. `keep` (field cells, inclusive) is scrolled
// into view; rows pinnedTop..pinnedBottom, when there are any, are always shown at the
// window's bottom (the status bar in play), and the rows above them scroll.
struct ViewRequest {
  WindowRect keep{0, 0, 0, 0};
  int pinnedTop = 0;
  int pinnedBottom = -1;
  bool operator==(const ViewRequest&) const = default;
};

// A window's rows 0..rows-1 show field rows top.., its next pinnedRows rows show field rows
// pinnedTop..; its columns 0..columns-1 show field columns left...
struct View {
  int left = 0;
  int columns = 0;
  int top = 0;
  int rows = 0;
  int pinnedTop = 0;
  int pinnedRows = 0;
  bool operator==(const View&) const = default;

  // All of a field (or of a window at least as large), unmoved.
  static View Whole(Coord field) { return {0, field.x, 0, field.y, 0, 0}; }
  int Height() const { return rows + pinnedRows; }
  // The field row shown on window row `y` (0 <= y < Height()).
  int FieldRow(int y) const { return y < rows ? top + y : pinnedTop + (y - rows); }
  // The window cell that shows field cell `at`, if the view shows it.
  bool Shows(Coord at, Coord& shownAt) const;
};

// Chooses the view frame by frame. It moves only as far as it must to keep what is asked
// for in view, a few rows from the edge where there is room, so the picture does not jump
// while the kept cells move inside it.
class ViewFollower {
 public:
  static constexpr int kMargin = 3;

  // The view of a field of `field` cells in a window of `window` cells.
  View Follow(Coord field, Coord window, const ViewRequest& request);

 private:
  int left_ = 0;
  int top_ = 0;
};

}  // namespace platform
