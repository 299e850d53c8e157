// The win32 presenter's frame: the cells a view shows of the model, and which of its rows are
// written after a change.
#include "platform/win32/row_diff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console_model.h"

namespace {

using platform::ConsoleModel;
using platform::RowDiff;
using platform::RowRun;
using platform::View;
using Runs = std::vector<RowRun>;

class RowDiffTest : public ::testing::Test {
 protected:
  void Write(int x, int y, const char* text) {
    model_.SetCursor({x, y});
    model_.WriteNarrow(text);
  }

  // The runs of the whole model's rows that changed since the last call.
  Runs Take() {
    const View whole = View::Whole(model_.BufferSize());
    platform::ViewCells(model_, whole, frame_);
    return diff_.Take(frame_, {whole.columns, whole.Height()});
  }

  ConsoleModel model_{{20, 10}, {20, 10}};
  RowDiff diff_;
  std::vector<platform::Cell> frame_;
};

TEST_F(RowDiffTest, FirstFrameWritesEveryRowInOneRun) {
  EXPECT_EQ(Take(), (Runs{{0, 9}}));
  EXPECT_EQ(Take(), Runs{});
}

TEST_F(RowDiffTest, ChangedRowsOnlyWithNeighboursMerged) {
  Take();
  Write(3, 2, "ab");
  Write(0, 3, "c");
  Write(19, 6, "d");
  EXPECT_EQ(Take(), (Runs{{2, 3}, {6, 6}}));
}

TEST_F(RowDiffTest, ColourChangeAloneIsAChange) {
  Take();
  model_.FillAttributes(0x1E, 1, {5, 8});
  EXPECT_EQ(Take(), (Runs{{8, 8}}));
}

TEST_F(RowDiffTest, CellsWrittenBackAsTheyWereAndCursorMovesWriteNothing) {
  Write(0, 4, "x");
  Take();
  Write(0, 4, "y");
  Write(0, 4, "x");
  model_.SetCursor({7, 7});
  EXPECT_EQ(Take(), Runs{});
}

TEST_F(RowDiffTest, ScrollWritesTheRowsThatMoved) {
  Write(0, 8, "last but one");
  Take();
  model_.SetCursor({0, 9});
  model_.WriteNarrow("\n");  // scrolls the buffer up a row
  EXPECT_EQ(Take(), (Runs{{7, 8}}));
}

TEST_F(RowDiffTest, InvalidateAndNewBufferSizeWriteEverything) {
  Take();
  diff_.Invalidate();
  EXPECT_EQ(Take(), (Runs{{0, 9}}));
  ASSERT_TRUE(model_.SetBufferSize({20, 12}));
  EXPECT_EQ(Take(), (Runs{{0, 11}}));
}

// A window of 6 x 4 showing columns 3 to 8, rows 2 and 3 scrolled, and rows 8 and 9 pinned
// at its bottom.
TEST_F(RowDiffTest, ViewShowsItsColumnsAndPinnedRowsLast) {
  model_.SetWrapAtEol(false);
  for (int y = 0; y < 10; ++y) Write(0, y, std::string(20, static_cast<char>('a' + y)).c_str());
  Write(3, 2, "LEFT");
  Write(8, 9, "#");
  const View view{3, 6, 2, 2, 8, 2};
  std::vector<platform::Cell> cells;
  platform::ViewCells(model_, view, cells);
  std::string shown;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    shown += static_cast<char>(cells[i].ch);
    if (i % 6 == 5) shown += '|';
  }
  EXPECT_EQ(shown, "LEFTcc|dddddd|iiiiii|jjjjj#|");
}

}  // namespace
