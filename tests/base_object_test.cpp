// Sprites: building glyphs from art, the measuring rule, the draw bounds and the banners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "objects/base_object.h"
#include "objects/cheats.h"
#include "support/virtual_console_test.h"

namespace {

// A glyph's offset and character, with a defaulted comparison so that whole lists can be checked
// in one EXPECT_EQ.
struct GlyphAt {
  int dx, dy;
  char character;
  bool operator==(const GlyphAt&) const = default;
};

// Keeps the order of the object's glyphs, so the tests also pin that order: row by row, left to
// right.
std::vector<GlyphAt> GlyphsOf(const BaseObject& object) {
  std::vector<GlyphAt> out;
  for (const Glyph& g : object.glyphs) out.push_back({g.dx, g.dy, g.character});
  return out;
}

}  // namespace

class BaseObjectTest : public VirtualConsoleTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, and wrapping is then turned off on its screen. With wrapping
    // on, text running past column 79 would continue on the next row instead of staying on the
    // last column.
    VirtualConsoleTest::SetUp();
    Screen().SetWrapAtEol(false);
  }
};

TEST_F(BaseObjectTest, EnemyArtGivesFiveGlyphsMeasuresThreeByTwoAndPrintsAtTenTen) {
  // Constructing the object already prints its art, at (10, 10) and not at its own position (5,
  // 6). No Render call is needed for the screen checks below.
  BaseObject enemy(5, 6, "/_\\\n\\ /", 4, 0);
  // The blank in the second line takes up column 1 but makes no glyph, so "/" gets dx 2. The line
  // break resets dx to 0 and raises dy.
  EXPECT_EQ(GlyphsOf(enemy), (std::vector<GlyphAt>{{0, 0, '/'}, {1, 0, '_'}, {2, 0, '\\'},
                                                  {0, 1, '\\'}, {2, 1, '/'}}));
  EXPECT_EQ(enemy.width, 3);
  EXPECT_EQ(enemy.height, 2);
  EXPECT_EQ(TextAt(10, 10, 3), "/_\\");
  EXPECT_EQ(TextAt(10, 11, 3), "\\ /");
  EXPECT_EQ(AttrAt(10, 10), 0x04);
  EXPECT_EQ(enemy.health, 1);
  EXPECT_FALSE(enemy.alive);
}

TEST_F(BaseObjectTest, MeasureCountsTheLastLineAndOneMoreForASingleLine) {
  struct Case {
    std::string art;
    int width, height;
  };
  // Art without a line break measures its length plus one: "abc" gives 4 and the empty string 1.
  // With a break the width is that of the last line, so "abcd\nxy" gives 2 despite its longer
  // first line, and "ab\n" gives 0.
  for (const Case& c : std::vector<Case>{{"", 1, 1}, {"abc", 4, 1}, {"ab\n", 0, 2},
                                         {"abcd\nxy", 2, 2}, {"a b", 4, 1}}) {
    BaseObject object(0, 0, c.art, 7, 0);
    EXPECT_EQ(object.width, c.width) << '"' << c.art << '"';
    EXPECT_EQ(object.height, c.height) << '"' << c.art << '"';
  }
}

TEST_F(BaseObjectTest, SingleCharacterObjectIsOneByOneAndDrawsNothing) {
  // The dump is taken before construction because the art constructor prints. This one must leave
  // the screen as it was, and it starts the object at (-1, -1), outside the draw bounds.
  const std::string before = Screen().Dump();
  BaseObject shot('*', 11);
  EXPECT_EQ(Screen().Dump(), before);
  EXPECT_EQ(GlyphsOf(shot), (std::vector<GlyphAt>{{0, 0, '*'}}));
  EXPECT_EQ(shot.x, -1);
  EXPECT_EQ(shot.y, -1);
  EXPECT_EQ(shot.width, 1);
  EXPECT_EQ(shot.height, 1);
}

// The bounds test looks at the sprite's top-left position against the window: columns
// 0..width and rows 0..height-2, both inclusive.
TEST_F(BaseObjectTest, RenderDrawsOnlyFromPositionsInsideTheBounds) {
  struct Case {
    int x, y;
    bool drawn;
    int column, row;   // where the sprite lands when drawn
    std::string text;  // what it shows there
  };
  for (const Case& c : std::vector<Case>{{-1, 5, false, 0, 0, ""},
                                         {80, 5, true, 79, 5, "B"},  // both cells clamp onto column 79
                                         {81, 5, false, 0, 0, ""},
                                         {5, 38, true, 5, 38, "AB"},
                                         {5, 39, false, 0, 0, ""},
                                         {5, -1, false, 0, 0, ""}}) {
    BaseObject object(c.x, c.y, "AB", 14, 1);
    // Removes what the constructor printed at (10, 10). Otherwise the scan below would find text
    // even when Render draws nothing.
    ClearScreen();
    object.Render();
    const std::string blank(80, ' ');
    bool anything = false;
    // Scans the full 40 rows, so a sprite drawn in the wrong place counts as drawn too.
    for (int row = 0; row < 40; ++row) anything = anything || Screen().RowText(row) != blank;
    EXPECT_EQ(anything, c.drawn) << c.x << "," << c.y;
    if (c.drawn) {
      EXPECT_EQ(TextAt(c.column, c.row, static_cast<int>(c.text.size())), c.text);
      // Background 1 and foreground 14 combine to 1 * 16 + 14, which is 0x1E.
      EXPECT_EQ(AttrAt(c.column, c.row), 0x1E);
    }
    // Checked for skipped sprites as well: the default colours must be in force after Render
    // either way.
    EXPECT_EQ(Screen().Attributes(), g_defaultAttributes);
  }
}

// Against a 3 x 2 object at (10, 10), covering columns 10..12 and rows 10..11, a 2 x 2
// rectangle beside each side: one cell apart, touching (adjacent, no shared cell) and
// overlapping by one cell.
TEST_F(BaseObjectTest, OverlapsNeedsASharedCellNotATouchingEdge) {
  BaseObject other(10, 10, "abc\nxyz", 7, 0);
  // The table below is worked out for a 3 x 2 object, so a different measurement stops the test
  // here.
  ASSERT_EQ(other.width, 3);
  ASSERT_EQ(other.height, 2);
  struct Case {
    const char* what;
    int x, y;
    bool overlaps;
  };
  // On the left, a rectangle at x 8 covers columns 8 and 9 and only touches column 10, while one
  // at x 9 covers 9 and 10 and shares a cell. The corner case at (9, 9) shares just the cell (10,
  // 10).
  for (const Case& c : std::vector<Case>{{"left, one apart", 7, 10, false},
                                         {"left, touching", 8, 10, false},
                                         {"left, overlapping", 9, 10, true},
                                         {"right, one apart", 14, 10, false},
                                         {"right, touching", 13, 10, false},
                                         {"right, overlapping", 12, 10, true},
                                         {"above, one apart", 10, 7, false},
                                         {"above, touching", 10, 8, false},
                                         {"above, overlapping", 10, 9, true},
                                         {"below, one apart", 10, 13, false},
                                         {"below, touching", 10, 12, false},
                                         {"below, overlapping", 10, 11, true},
                                         {"corner, touching", 8, 8, false},
                                         {"corner, overlapping", 9, 9, true},
                                         {"inside", 10, 10, true}}) {
    EXPECT_EQ(Overlaps(c.x, c.y, 2, 2, other), c.overlaps) << c.what;
  }
}

TEST_F(BaseObjectTest, EveryCheatBitPrintsItsBannerInTheObjectsColours) {
  // The position lies outside the draw bounds, so Render skips the sprite itself. The banners must
  // appear all the same.
  BaseObject object(-5, -5, "x", 12, 0);
  ClearScreen();
  g_cheats = kCheatEnemiesFrozen | kCheatRackingUpPoints | kCheatEnemiesPowerless;
  object.Render();
  EXPECT_EQ(TextAt(0, 35, 17), "Enemies Powerless");
  EXPECT_EQ(TextAt(0, 36, 14), "Enemies Frozen");
  EXPECT_EQ(TextAt(0, 37, 17), "Racking Up Points");
  EXPECT_EQ(AttrAt(0, 36), 0x0C);

  g_cheats = kCheatRackingUpPoints;
  // Render does not blank the rows of inactive banners, so the earlier ones have to be cleared
  // before checking that they stay away. The remaining banner keeps row 37 and does not move up.
  ClearScreen();
  object.Render();
  EXPECT_EQ(TextAt(0, 35, 17), std::string(17, ' '));
  EXPECT_EQ(TextAt(0, 36, 14), std::string(14, ' '));
  EXPECT_EQ(TextAt(0, 37, 17), "Racking Up Points");
}
