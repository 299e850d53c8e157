// The backdrop: the frame and horizon follow the window, the scenery stays put.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "menu/backdrop.h"
#include "support/virtual_console_test.h"

namespace {

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace

class BackdropTest : public VirtualConsoleTest {
 protected:
  // Draws the backdrop as the screens do: right after a clear, on a blue background.
  void Draw() {
    Screen().SetWrapAtEol(false);
    Screen().SetAttributes(0x1E);
    ClearScreen();
    DrawBackdrop();
  }

  // The frame spans the whole window width and ends on its second-to-last row.
  void ExpectFrame(int width, int height) {
    const std::string line = Repeat("═", width - 2);
    EXPECT_EQ(TextAt(0, 0, width), "╔" + line + "╗");
    EXPECT_EQ(TextAt(0, height - 2, width), "╚" + line + "╝");
    for (int r = 1; r <= height - 3; ++r) {
      EXPECT_EQ(TextAt(0, r, 1), "║") << r;
      EXPECT_EQ(TextAt(width - 1, r, 1), "║") << r;
    }
    EXPECT_EQ(AttrAt(0, 0), 0x07);
    EXPECT_EQ(AttrAt(width - 1, height - 2), 0x07);
  }

  // Row `row` holds `length` medium shades from `column`, in dark grey on black.
  void ExpectHorizon(int row, int column, int length) {
    EXPECT_EQ(TextAt(column, row, length), Repeat("▒", length)) << row;
    EXPECT_NE(TextAt(column - 1, row, 1), "▒") << row;
    EXPECT_NE(TextAt(column + length, row, 1), "▒") << row;
    EXPECT_EQ(AttrAt(column, row), 0x08) << row;
  }

  // A few fixed pieces of scenery that must not move with the window.
  void ExpectScenery() {
    EXPECT_EQ(TextAt(62, 3, 1), ".");
    EXPECT_EQ(AttrAt(62, 3), 0x08);
    EXPECT_EQ(TextAt(52, 23, 1), ".");
    EXPECT_EQ(AttrAt(52, 23), 0x04);
    EXPECT_EQ(TextAt(35, 18, 1), "*");
    EXPECT_EQ(AttrAt(35, 18), 0x0F);
    EXPECT_EQ(TextAt(20, 23, 1), "∙");
    EXPECT_EQ(TextAt(67, 6, 9), "---<O>---");
    EXPECT_EQ(AttrAt(67, 6), 0x08);
    // The large planet: dark part, then its light part right after it.
    EXPECT_EQ(TextAt(41, 1, 4), "$W  ");
    EXPECT_EQ(AttrAt(41, 1), 0x03);
    EXPECT_EQ(TextAt(38, 5, 7), ";$@ggg ");
    EXPECT_EQ(AttrAt(41, 5), 0x03);
    EXPECT_EQ(AttrAt(42, 5), 0x0B);
    EXPECT_EQ(TextAt(1, 16, 31), Repeat(" ", 10) + "`)$####%######S" + Repeat(" ", 6));
    EXPECT_EQ(AttrAt(20, 16), 0x0B);
    // The small planet lies over the blank start of the large planet's lines.
    EXPECT_EQ(TextAt(3, 8, 15), "'Vg@g@ggg0D^   ");
    EXPECT_EQ(AttrAt(3, 8), 0x01);
    EXPECT_EQ(TextAt(2, 13, 2), "..");
    EXPECT_EQ(AttrAt(2, 13), 0x03);
  }
};

TEST_F(BackdropTest, StandardWindow) {
  Draw();
  ExpectFrame(80, 40);
  EXPECT_EQ(Screen().RowText(39), std::string(80, ' '));
  EXPECT_EQ(AttrAt(0, 39), 0x1E);
  ExpectHorizon(26, 18, 44);
  ExpectHorizon(27, 10, 60);
  ExpectHorizon(28, 4, 72);
  for (int r = 29; r <= 37; ++r) ExpectHorizon(r, 1, 78);
  ExpectScenery();
  EXPECT_EQ(Screen().Attributes(), 0x01);
}

TEST_F(BackdropTest, LargerWindow) {
  UsePlatform({100, 50}, {100, 50});
  Draw();
  ExpectFrame(100, 50);
  ExpectHorizon(26, 18, 64);
  ExpectHorizon(27, 10, 80);
  ExpectHorizon(28, 4, 92);
  for (int r = 29; r <= 47; ++r) ExpectHorizon(r, 1, 98);
  ExpectScenery();
}

TEST_F(BackdropTest, ShortWindowDrawsTheMoundOverTheBottomLine) {
  ASSERT_TRUE(Screen().SetWindow({0, 0, 79, 29}));
  Draw();
  EXPECT_EQ(TextAt(0, 28, 4), "╚═══");
  ExpectHorizon(28, 4, 72);
  EXPECT_EQ(TextAt(76, 28, 4), "═══╝");
  ExpectHorizon(26, 18, 44);
  ExpectHorizon(27, 10, 60);
  EXPECT_EQ(TextAt(1, 29, 78), std::string(78, ' '));  // no full row below the frame
  ExpectScenery();
  EXPECT_EQ(Screen().Attributes(), 0x01);
}
