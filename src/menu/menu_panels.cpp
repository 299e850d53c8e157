// The menu's panels, drawn with code-page-437 single-and-double line characters.
#include "menu/menu_panels.h"

#include <ostream>
#include <string>

#include "console/colours.h"
#include "console/console.h"
#include "console/cp437_glyphs.h"
#include "game/ship_file.h"
#include "platform/system.h"

namespace {

// Draws boxes 20 columns wide from fixed character runs, with no clipping or padding, so each
// line's parts must add up exactly. A ship panel combines its row of the table with the name at
// the same index in the built-in ship list, and shows name and stats only while highlighted.
// Colour is console state shared by all the helpers: the ship panel sets its own, while the text
// panel and pressed mark use what the caller set. Each call positions the cursor itself and leaves
// it after the last corner.
constexpr char kTopLeft = kDownDoubleAndRightSingle;
constexpr char kHorizontal = kLightHorizontal;
constexpr char kTopRight = kDownDoubleAndLeftSingle;
constexpr char kSide = kDoubleVertical;
constexpr char kBottomLeft = kUpDoubleAndRightSingle;
constexpr char kBottomRight = kUpDoubleAndLeftSingle;
constexpr char kTabLeft = kLightVerticalAndLeft;
constexpr char kTabRight = kLightVerticalAndRight;

// Two side characters make this 20. Interior art and panel texts are written as they are, so each
// must be exactly this long or the right side shifts.
constexpr int kInteriorWidth = 18;

struct ShipPanel {
  Colour nameColour;
  int dashes;  // each side of the name tab, so that the top line stays 20 wide
  int power, toughness, speed;  // display levels 1 to 3
  const char* interior[5];
};

// The order must match BuiltInShips(), because one index selects both the art here and the name
// there.
constexpr ShipPanel kShipPanels[3] = {
    {ColourGreen, 3, 1, 2, 2,
     {"                  ", "        / \\       ", "        |^|       ", "       <[|]>      ",
      "                  "}},
    {ColourRed, 4, 3, 3, 1,
     {"                  ", "        | |       ", "       / ^ \\      ", "      <[|_|]>     ",
      "                  "}},
    {ColourCyan, 5, 1, 1, 3,
     {"                  ", "                  ", "        / \\       ", "       <[^]>      ",
      "                  "}},
};

// Colours of a stat bar's filled cells and of its empty cells, by level 1 to 3.
constexpr Colour kFilledColour[4] = {ColourBlack, ColourLightRed, ColourYellow, ColourLightGreen};
// Entry 0 only lets the level serve as the index. Entry 3 is not read, since a full bar has no
// empty cells.
constexpr Colour kEmptyColour[4] = {ColourBlack, ColourRed, ColourDarkYellow, ColourBlack};

std::ostream& Out() { return platform::ConsoleOut(); }

// The count must not be negative: the cast would make it enormous.
void WriteRun(char ch, int count) { Out() << std::string(static_cast<std::size_t>(count), ch); }

// Three cells at the cursor: `level` full blocks, then light shades.
void DrawStatBar(int level) {
  SetForeground(kFilledColour[level]);
  WriteRun(kFullBlock, level);
  // Level 2, for example, gives two yellow blocks and one dark yellow shade; level 3 has already
  // filled the bar.
  if (level < 3) {
    SetForeground(kEmptyColour[level]);
    WriteRun(kLightShade, 3 - level);
  }
}

}  // namespace

void DrawShipPanel(int index, int x, int top, int colour, bool highlighted) {
  const ShipPanel& panel = kShipPanels[index];
  SetForeground(colour);
  MoveCursor(x, top);
  Out() << kTopLeft;
  if (highlighted) {
    // Corners, tabs and blanks take 6 columns, so twice the dashes plus the name must make 14: 3 +
    // 8 + 3 for an eight-letter name. Changing a name's length means changing its dashes.
    WriteRun(kHorizontal, panel.dashes);
    Out() << kTabLeft << ' ';
    SetForeground(panel.nameColour);
    Out() << BuiltInShips()[static_cast<std::size_t>(index)].name;
    SetForeground(colour);
    Out() << ' ' << kTabRight;
    WriteRun(kHorizontal, panel.dashes);
  } else {
    WriteRun(kHorizontal, kInteriorWidth);
  }
  Out() << kTopRight;

  for (int k = 0; k < 5; ++k) {
    MoveCursor(x, top + 1 + k);
    Out() << kSide << panel.interior[k] << kSide;
  }

  MoveCursor(x, top + 6);
  Out() << kBottomLeft;
  // The labels and bars fill the same 18 columns: 2 + 3 + 3 + 3 + 4 + 3. Each bar leaves its own
  // colour set, so the frame colour is restored after it.
  if (highlighted) {
    Out() << "P ";
    DrawStatBar(panel.power);
    SetForeground(colour);
    Out() << " T ";
    DrawStatBar(panel.toughness);
    SetForeground(colour);
    Out() << " Sp ";
    DrawStatBar(panel.speed);
    SetForeground(colour);
  } else {
    WriteRun(kHorizontal, kInteriorWidth);
  }
  Out() << kBottomRight;
}

void DrawTextPanel(int x, int top, const char* text) {
  MoveCursor(x, top);
  Out() << kTopLeft;
  WriteRun(kHorizontal, kInteriorWidth);
  Out() << kTopRight;
  MoveCursor(x, top + 1);
  Out() << kSide << text << kSide;
  MoveCursor(x, top + 2);
  Out() << kBottomLeft;
  WriteRun(kHorizontal, kInteriorWidth);
  Out() << kBottomRight;
}

// Two corners and 16 dashes make 18 columns, so from one column in, the mark fits between a
// panel's sides. For ship 1 the menu passes row 10, inside the panel that starts at row 9.
void DrawPressedMark(int x, int top) {
  MoveCursor(x, top);
  Out() << kTopLeft;
  WriteRun(kHorizontal, kInteriorWidth - 2);
  Out() << kTopRight;
  MoveCursor(x, top + 4);
  Out() << kBottomLeft;
  WriteRun(kHorizontal, kInteriorWidth - 2);
  Out() << kBottomRight;
}
