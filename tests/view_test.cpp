// The view of the 80 x 40 field that a smaller window shows: what it keeps in view, what it
// pins to the bottom, and how little it moves while following.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/view.h"

using platform::Coord;
using platform::View;
using platform::ViewFollower;
using platform::ViewRequest;

namespace platform {
void PrintTo(const View& v, std::ostream* out) {
  *out << "left " << v.left << " columns " << v.columns << " top " << v.top << " rows " << v.rows
       << " pinned " << v.pinnedTop << " +" << v.pinnedRows;
}
}  // namespace platform

namespace {

constexpr Coord kField{80, 40};

// A ship of 5 x 3 cells at (x, y) in play: the status bar's two rows pinned.
ViewRequest Ship(int x, int y) { return {{x, y, x + 4, y + 2}, 38, 39}; }

struct Case {
  const char* what;
  Coord window;
  ViewRequest request;
  View expected;  // left, columns, top, rows, pinnedTop, pinnedRows
};

const Case kFirstViews[] = {
    {"a window of the field's size shows it whole", {80, 40}, Ship(10, 26), {0, 80, 0, 40, 0, 0}},
    {"a larger window shows it whole", {120, 50}, Ship(10, 26), {0, 80, 0, 40, 0, 0}},
    {"80 x 24 in play: the ship with three rows below it, the status bar at the bottom",
     {80, 24}, Ship(10, 26), {0, 80, 10, 22, 38, 2}},
    {"100 x 30 in play", {100, 30}, Ship(10, 26), {0, 80, 4, 28, 38, 2}},
    {"a ship on the status bar's rows is shown there", {80, 24}, Ship(10, 37), {0, 80, 16, 22, 38, 2}},
    {"the highlighted EXIT panel with the hint row pinned", {80, 24}, {{31, 27, 50, 29}, 38, 38},
     {0, 80, 10, 23, 38, 1}},
    {"nothing pinned: the kept rows with their margin", {80, 24}, {{28, 19, 51, 23}}, {0, 80, 3, 24, 0, 0}},
    {"kept cells taller than the rows left show from their top", {80, 24}, {{0, 5, 79, 28}, 31, 39},
     {0, 80, 5, 15, 31, 9}},
    {"pinned rows take at most half the window", {80, 10}, {{0, 5, 79, 28}, 31, 39}, {0, 80, 5, 5, 31, 5}},
    {"kept cells among the pinned rows move nothing", {80, 24}, {{9, 34, 70, 35}, 33, 35},
     {0, 80, 0, 21, 33, 3}},
    {"a narrow window follows across as well", {60, 24}, {{50, 10, 70, 12}}, {14, 60, 0, 24, 0, 0}},
};

TEST(ViewFollowerTest, FirstViewOfEachScreen) {
  for (const Case& c : kFirstViews) {
    ViewFollower follower;
    EXPECT_EQ(follower.Follow(kField, c.window, c.request), c.expected) << c.what;
  }
}

TEST(ViewFollowerTest, FollowsTheShipOnlyAsFarAsItMust) {
  // At 80 x 24 the scrolling rows are 22; the ship flies up from row 26 to row 1 and back.
  ViewFollower follower;
  std::vector<int> tops;
  for (const int y : {26, 25, 20, 13, 12, 11, 1, 12, 20, 28, 29, 37}) {
    tops.push_back(follower.Follow(kField, {80, 24}, Ship(10, y)).top);
  }
  EXPECT_EQ(tops, (std::vector<int>{10, 10, 10, 10, 9, 8, 0, 0, 4, 12, 13, 16}));
}

TEST(ViewFollowerTest, ShowsFieldRowsInWindowOrder) {
  const View view{0, 80, 10, 22, 38, 2};
  std::vector<int> rows;
  for (int y = 0; y < view.Height(); ++y) rows.push_back(view.FieldRow(y));
  EXPECT_EQ(rows.front(), 10);
  EXPECT_EQ(rows[21], 31);
  EXPECT_EQ(rows[22], 38);
  EXPECT_EQ(rows.back(), 39);
  Coord at;
  EXPECT_TRUE(view.Shows({40, 39}, at));
  EXPECT_EQ(at, (Coord{40, 23}));
  EXPECT_FALSE(view.Shows({40, 35}, at));
}

}  // namespace
