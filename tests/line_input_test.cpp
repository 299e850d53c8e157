// Typed lines and numbers read from an input stream that must stay usable for the next
// prompt, whatever was typed.
#include "console/line_input.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>

// Reads lines and numbers from string streams and then reads again, so that leftovers of the first
// call show up in the second. A line is cut to 99 characters and its surplus dropped, while a
// number read leaves the rest of its line, which the caller takes with ReadInputLine or drops with
// DiscardInputLine.
TEST(LineInputTest, LineKeepsAtMost99CharactersAndTheNextLineIsIntact) {
  struct Case {
    const char* what;
    std::string typed;
    std::string read;
  };
  const Case cases[] = {
      {"empty", "", ""},
      {"blanks", "  ", "  "},
      {"98", std::string(98, 'a'), std::string(98, 'a')},
      {"99", std::string(99, 'b'), std::string(99, 'b')},
      {"100", std::string(100, 'c'), std::string(99, 'c')},
      {"250", std::string(250, 'd'), std::string(99, 'd')},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.typed + "\nnext\n");
    EXPECT_EQ(ReadInputLine(in), c.read) << c.what;
    EXPECT_EQ(ReadInputLine(in), "next") << c.what;
    EXPECT_TRUE(in.good()) << c.what;
  }
}

TEST(LineInputTest, LastLineWithoutLineEnd) {
  std::istringstream in(std::string(120, 'e'));
  EXPECT_EQ(ReadInputLine(in), std::string(99, 'e'));
  // The 21 characters past the limit are gone, and a read at the end of the input gives an empty
  // string.
  EXPECT_EQ(ReadInputLine(in), "");
}

TEST(LineInputTest, NumberIsZeroWhenNotOneAndTheStreamRecovers) {
  struct Case {
    std::string typed;
    int value;
    std::string restOfLine;
  };
  // An overflowing number is clamped to the nearer int limit and its digits are consumed, but
  // "abc" stays unread, so the failed read must leave the stream usable.
  const Case cases[] = {
      {"42\n", 42, ""},
      {"7 more\n", 7, " more"},
      {"\n  \n 15\n", 15, ""},
      {"-3\n", -3, ""},
      {"abc\n", 0, "abc"},
      {"99999999999\n", std::numeric_limits<int>::max(), ""},
      {"-99999999999\n", std::numeric_limits<int>::min(), ""},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.typed + "after\n");
    EXPECT_EQ(ReadInputNumber(in), c.value) << c.typed;
    EXPECT_EQ(ReadInputLine(in), c.restOfLine) << c.typed;
    EXPECT_EQ(ReadInputLine(in), "after") << c.typed;
  }
}

TEST(LineInputTest, DiscardTakesTheRestOfTheLineWithItsEnd) {
  std::istringstream in("chosen\ncall sign\n");
  DiscardInputLine(in);
  EXPECT_EQ(ReadInputLine(in), "call sign");
}
