// The framed scenery behind the front-end screens: window frame, horizon, stars, satellite
// and two planets.
#include "menu/backdrop.h"

#include <ostream>
#include <string>

#include "console/colours.h"
#include "console/console.h"
#include "console/cp437_glyphs.h"
#include "platform/system.h"

namespace {

// The frame's pieces.
constexpr char kTopLeft = kDoubleDownAndRight;
constexpr char kHorizontal = kDoubleHorizontal;
constexpr char kTopRight = kDoubleDownAndLeft;
constexpr char kVertical = kDoubleVertical;
constexpr char kBottomLeft = kDoubleUpAndRight;
constexpr char kBottomRight = kDoubleUpAndLeft;

// Cells are fixed window positions, x the column and y the row, so stars do not move when the
// window grows.
struct Star {
  int x, y;
  Colour colour;
  char ch;
};
constexpr Star kStars[] = {
    {62, 3, ColourDarkGrey, '.'},
    {58, 10, ColourDarkGrey, '.'},
    {63, 15, ColourDarkGrey, '.'},
    {73, 20, ColourDarkGrey, '.'},
    {13, 18, ColourDarkGrey, '.'},
    {3, 22, ColourDarkGrey, '.'},
    {73, 17, ColourLightGrey, '.'},
    {52, 23, ColourRed, '.'},
    {56, 3, ColourWhite, '*'},
    {35, 18, ColourWhite, '*'},
    {4, 19, ColourWhite, kBulletOperator},
    {72, 3, ColourWhite, kBulletOperator},
    {20, 23, ColourWhite, kBulletOperator},
};

// One line of the large planet: a dark part and a light part written right after it.
struct PlanetLine {
  // Spaces written from column 1 on. They are really printed, so they blank whatever stood there.
  int darkBlanks;
  const char* dark;
  // Printed even when there is no light part. In rows 1 to 13 the widths add up to 44, as in row
  // 1: 40 + 2 + 2.
  int darkTrail;
  const char* light;
  int lightTrail;
};
// Rows 1 to 16; rows 1 to 4 have no light part (nullptr).
constexpr PlanetLine kLargePlanet[] = {
    {40, "$W", 2, nullptr, 0},
    {40, "$@~", 1, nullptr, 0},
    {39, ";@@g", 1, nullptr, 0},
    {38, ";$@gg", 1, nullptr, 0},
    {37, ";$@g", 0, "gg", 1},
    {36, "j$@g", 0, "gg@", 1},
    {34, "-$@@gg", 0, "gg@", 1},
    {33, "j$@@gg", 0, "gggL", 1},
    {30, ".;j$@ggg", 0, "gggN", 2},
    {27, ".;ik$$@gg", 0, "ggggN", 3},
    {23, "..;$@@@@@@g", 0, "gggg@L", 4},
    {19, ".;,;j$Q@@@@@", 0, "@gggggN", 6},
    {1, "..           ,,/p]Q$@@@@@@@", 0, "@@gggg@P", 8},
    {3, "?gggjKgy@$Q@$@@@@@@@@", 0, "ggggggg@N(", 0},
    {6, "J#&@@@@@@ggggg", 0, "ggggggg@#M", 1},
    {10, "`)$####%#", 0, "#####S", 6},
};

// Rows 3 to 9 from column 3, 15 characters each.
constexpr const char* kSmallPlanet[] = {
    "              U", "             )g", "            gg@", "          ;gggU",
    "      ,y@@@g@^ ", "'Vg@g@ggg0D^   ", "    ^^         ",
};

// A count of zero or less gives an empty string. Without the test a negative count would turn into
// a huge size and throw, as width - 36 would in a window under 36 columns.
std::string Run(char ch, int count) { return count > 0 ? std::string(count, ch) : std::string(); }

void DrawHorizonRow(std::ostream& out, int row, int column, int length) {
  MoveCursor(column, row);
  out << Run(kMediumShade, length);
}

}  // namespace

void DrawBackdrop() {
  std::ostream& out = platform::ConsoleOut();
  const int width = WindowWidth();
  const int height = WindowHeight();

  // Black background under whatever foreground is current, then the frame in grey.
  SetBackground(ColourBlack);
  SetForeground(ColourLightGrey);
  // Nothing moves the cursor first, so the top line starts where the caller left it. It meets the
  // sides only when that is column 0, row 0.
  out << kTopLeft << Run(kHorizontal, width - 2) << kTopRight;
  // The bottom line is the last row but one. With a height of 40 it is row 38, the sides fill rows
  // 1 to 37, and row 39 stays free.
  MoveCursor(0, height - 2);
  out << kBottomLeft << Run(kHorizontal, width - 2) << kBottomRight;
  for (int r = 1; r <= height - 3; ++r) {
    MoveCursor(0, r);
    out << kVertical;
    MoveCursor(width - 1, r);
    out << kVertical;
  }

  SetForeground(ColourDarkGrey);
  // The length is the width less twice the start column, which centres the row: at width 80, 44
  // shades cover columns 18 to 61. The next two rows widen it.
  DrawHorizonRow(out, 26, 18, width - 36);
  DrawHorizonRow(out, 27, 10, width - 20);
  DrawHorizonRow(out, 28, 4, width - 8);
  // From here down the shade fills the interior, leaving columns 0 and width - 1 to the frame.
  for (int r = 29; r <= height - 3; ++r) DrawHorizonRow(out, r, 1, width - 2);

  for (const Star& star : kStars) {
    SetForeground(star.colour);
    MoveCursor(star.x, star.y);
    out << star.ch;
  }

  SetForeground(ColourDarkGrey);
  MoveCursor(67, 6);
  out << "---<O>---";

  int row = 1;
  for (const PlanetLine& line : kLargePlanet) {
    MoveCursor(1, row++);
    SetForeground(ColourCyan);
    out << Run(' ', line.darkBlanks) << line.dark << Run(' ', line.darkTrail);
    // The null test is needed because a null text must not be streamed. Rows without a light part
    // end after their dark trail.
    if (line.light != nullptr) {
      SetForeground(ColourLightCyan);
      out << line.light << Run(' ', line.lightTrail);
    }
  }

  // The small planet has to follow the large one, whose leading blanks cover columns 3 to 17 of
  // rows 3 to 9 and would erase it.
  SetForeground(ColourBlue);
  row = 3;
  for (const char* line : kSmallPlanet) {
    MoveCursor(3, row++);
    out << line;
  }
}
