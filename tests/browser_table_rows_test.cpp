// The browser's table printed over an earlier one: a shorter row covers a longer one.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "menu/menu_state.h"
#include "platform/virtual_keys.h"
#include "scores/score_file.h"
#include "support/scoped_work_dir.h"
#include "support/virtual_console_test.h"

class BrowserTableRowsTest : public VirtualConsoleTest {
 protected:
  ScopedWorkDir dir_;
};

TEST_F(BrowserTableRowsTest, ShorterRowLeavesNothingOfTheLongerOneBeforeAndNoRowCutsTheFrame) {
  // A 31-character name with a 7-digit score, and a short one, each first in one order.
  const ScoreRecord longest =
      MakeScoreRecord("Bartholomew-Maximilian-Alexandr", "Valkyrie", 1234567, 98765);
  const ScoreRecord shortest = MakeScoreRecord("mallory", "Nemo", 5, 3);
  SaveScores({longest, shortest});
  Screen().SetWrapAtEol(false);
  Platform().SetTimeLimit(60'000);

  std::string firstRowHighToLow, firstRowLowToHigh, frameEdge;
  Platform().CallAt(200, [&] { firstRowHighToLow = TextAt(6, 9, 73); });
  Platform().TapAt(250, platform::VK_RIGHT);  // Scores 1-9
  Platform().TapAt(300, platform::VK_RETURN);
  Platform().CallAt(350, [&] {
    firstRowLowToHigh = TextAt(6, 9, 73);
    frameEdge = TextAt(79, 9, 1);
  });
  Platform().TapAt(400, platform::VK_ESCAPE);
  MenuState menu;
  menu.ShowHighScores();

  // Columns 6 to 78: the rank and the line, then blanks, or the line cut at the frame.
  const auto row = [](const ScoreRecord& record) {
    std::ostringstream line;
    line << "1.   ";
    WriteScoreLine(line, record) << "  ";
    std::string text = line.str();
    text.resize(73, ' ');
    return text;
  };
  EXPECT_EQ(firstRowHighToLow, row(longest));
  EXPECT_EQ(firstRowHighToLow.substr(66), "  98765");  // its " s" is cut
  EXPECT_EQ(firstRowLowToHigh, row(shortest));
  EXPECT_EQ(frameEdge, "│");
}
