// The small-terminal notice drawn into a model of the terminal: whole words that fit.
#include "platform/terminal/small_terminal_notice.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/console_model.h"

namespace platform {
namespace {

// Draws the notice into a ConsoleModel at seven sizes and reads the rows back as text. Both that
// text and kWords are split at white space, so the comparison ignores where lines break but
// catches a word that is cut, lost or out of order.
const std::string kWords =
    "This terminal is W x H characters; Varnholt wants 80 x 40. Make the window larger or the "
    "font smaller (often Ctrl and minus): the game goes on once it fits. Or press a key to "
    "play here: the window shows the part of the field around your ship, with the status bar "
    "at its bottom.";

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

TEST(SmallTerminalNoticeTest, EveryWordShownWholeAndTheLastColumnLeftFree) {
  struct Size {
    int x, y;
    bool complete;  // the terminal has rows enough for the whole notice
  };
  for (const Size s : {Size{79, 39, true}, {40, 24, true}, {39, 24, true}, {30, 24, true},
                       {20, 24, true}, {16, 30, true}, {30, 6, false}}) {
    SCOPED_TRACE(std::to_string(s.x) + " x " + std::to_string(s.y));
    ConsoleModel notice({s.x, s.y}, {s.x, s.y});
    notice.SetWrapAtEol(false);
    DrawSmallTerminalNotice(notice);
    std::string shown;
    for (int y = 0; y < s.y; ++y) {
      EXPECT_EQ(notice.At(s.x - 1, y).ch, U' ') << "row " << y << ": " << notice.RowText(y);
      // The newline keeps the last word of a row apart from the first word of the next.
      shown += notice.RowText(y) + "\n";
    }
    std::string expected = kWords;
    // The 5 is the length of "W x H"; at 79 by 39 the text becomes "79 x 39".
    expected.replace(expected.find("W x H"), 5, std::to_string(s.x) + " x " + std::to_string(s.y));
    const std::vector<std::string> want = Words(expected);
    const std::vector<std::string> got = Words(shown);
    if (s.complete) {
      EXPECT_EQ(got, want) << shown;
    } else {
      // At 30 x 6 some words must be missing, and those shown must be the first ones in order. The
      // strict bound also keeps the range below inside want.
      ASSERT_LT(got.size(), want.size()) << shown;
      EXPECT_EQ(got, std::vector<std::string>(want.begin(), want.begin() + got.size())) << shown;
    }
  }
}

}  // namespace
}  // namespace platform
