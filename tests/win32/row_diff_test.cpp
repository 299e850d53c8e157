// The win32 presenter's row diff: which rows are written after a change of the model.
#include "platform/win32/row_diff.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/console_model.h"

namespace {

using platform::ConsoleModel;
using platform::RowDiff;
using platform::RowRun;
using Runs = std::vector<RowRun>;

class RowDiffTest : public ::testing::Test {
 protected:
  void Write(int x, int y, const char* text) {
    model_.SetCursor({x, y});
    model_.WriteNarrow(text);
  }

  ConsoleModel model_{{20, 10}, {20, 10}};
  RowDiff diff_;
};

TEST_F(RowDiffTest, FirstFrameWritesEveryRowInOneRun) {
  EXPECT_EQ(diff_.Take(model_), (Runs{{0, 9}}));
  EXPECT_EQ(diff_.Take(model_), Runs{});
}

TEST_F(RowDiffTest, ChangedRowsOnlyWithNeighboursMerged) {
  diff_.Take(model_);
  Write(3, 2, "ab");
  Write(0, 3, "c");
  Write(19, 6, "d");
  EXPECT_EQ(diff_.Take(model_), (Runs{{2, 3}, {6, 6}}));
}

TEST_F(RowDiffTest, ColourChangeAloneIsAChange) {
  diff_.Take(model_);
  model_.FillAttributes(0x1E, 1, {5, 8});
  EXPECT_EQ(diff_.Take(model_), (Runs{{8, 8}}));
}

TEST_F(RowDiffTest, CellsWrittenBackAsTheyWereAndCursorMovesWriteNothing) {
  Write(0, 4, "x");
  diff_.Take(model_);
  Write(0, 4, "y");
  Write(0, 4, "x");
  model_.SetCursor({7, 7});
  EXPECT_EQ(diff_.Take(model_), Runs{});
}

TEST_F(RowDiffTest, ScrollWritesTheRowsThatMoved) {
  Write(0, 8, "last but one");
  diff_.Take(model_);
  model_.SetCursor({0, 9});
  model_.WriteNarrow("\n");  // scrolls the buffer up a row
  EXPECT_EQ(diff_.Take(model_), (Runs{{7, 8}}));
}

TEST_F(RowDiffTest, InvalidateAndNewBufferSizeWriteEverything) {
  diff_.Take(model_);
  diff_.Invalidate();
  EXPECT_EQ(diff_.Take(model_), (Runs{{0, 9}}));
  ASSERT_TRUE(model_.SetBufferSize({20, 12}));
  EXPECT_EQ(diff_.Take(model_), (Runs{{0, 11}}));
}

}  // namespace
