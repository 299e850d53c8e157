// The start-up stars: count, random draws and the rows they may be drawn on.
#include <gtest/gtest.h>

#include "console/starfield.h"
#include "platform/system.h"
#include "support/virtual_console_test.h"

class StarfieldTest : public VirtualConsoleTest {};

TEST_F(StarfieldTest, EvenCountFromTenToTwentyWithFourDrawsPerStar) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    platform::Srand(seed);
    const int first = platform::Rand();
    const int expected = (first % 6) * 2 + 10;
    platform::Srand(seed);
    const auto stars = ScatterStars();
    ASSERT_EQ(static_cast<int>(stars.size()), expected);
    platform::Srand(seed);
    for (int i = 0; i < 1 + 4 * expected; ++i) platform::Rand();
    const int next = platform::Rand();
    platform::Srand(seed);
    ScatterStars();
    ASSERT_EQ(platform::Rand(), next) << "seed " << seed;
    for (const Glyph& star : stars) {
      EXPECT_EQ(star.character, '*');
      EXPECT_GE(star.foreground, 1);
      EXPECT_LE(star.foreground, 15);
      EXPECT_GE(star.background, 1);
      EXPECT_LE(star.background, 15);
    }
  }
}

TEST_F(StarfieldTest, StarsStayBetweenRowZeroAndTheWindowHeightMinusThree) {
  // Rows start at -2: those stars are refused rather than clamped onto row 0, so row 0
  // holds no more stars than a uniform draw puts there, and rows 38 and 39 hold none.
  int onRowZero = 0;
  int total = 0;
  for (unsigned seed = 1; seed <= 300; ++seed) {
    Screen().FillCharacters(U' ', 80 * 40, {0, 0});
    platform::Srand(seed);
    total += static_cast<int>(ScatterStars().size());
    for (int x = 0; x < 80; ++x) {
      ASSERT_EQ(Screen().At(x, 38).ch, U' ') << seed;
      ASSERT_EQ(Screen().At(x, 39).ch, U' ') << seed;
      onRowZero += Screen().At(x, 0).ch == U'*';
    }
  }
  EXPECT_LT(onRowZero, total / 40 * 2);
}
