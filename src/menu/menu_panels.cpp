// The menu's panels, drawn with code-page-437 single-and-double line characters.
#include "menu/menu_panels.h"

#include <ostream>
#include <string>

#include "console/console.h"
#include "game/ship_file.h"
#include "platform/system.h"

namespace {

constexpr char kTopLeft = static_cast<char>(214);
constexpr char kHorizontal = static_cast<char>(196);
constexpr char kTopRight = static_cast<char>(183);
constexpr char kSide = static_cast<char>(186);
constexpr char kBottomLeft = static_cast<char>(211);
constexpr char kBottomRight = static_cast<char>(189);
constexpr char kTabLeft = static_cast<char>(180);
constexpr char kTabRight = static_cast<char>(195);
constexpr char kFullBlock = static_cast<char>(219);
constexpr char kLightShade = static_cast<char>(176);

constexpr int kInteriorWidth = 18;

struct ShipPanel {
  int nameColour;
  int dashes;  // each side of the name tab, so that the top line stays 20 wide
  int power, toughness, speed;  // display levels 1 to 3
  const char* interior[5];
};

constexpr ShipPanel kShipPanels[3] = {
    {2, 3, 1, 2, 2,
     {"                  ", "        / \\       ", "        |^|       ", "       <[|]>      ",
      "                  "}},
    {4, 4, 3, 3, 1,
     {"                  ", "        | |       ", "       / ^ \\      ", "      <[|_|]>     ",
      "                  "}},
    {3, 5, 1, 1, 3,
     {"                  ", "                  ", "        / \\       ", "       <[^]>      ",
      "                  "}},
};

// Colours of a stat bar's filled cells and of its empty cells, by level 1 to 3.
constexpr int kFilledColour[4] = {0, 12, 14, 10};
constexpr int kEmptyColour[4] = {0, 4, 6, 0};

std::ostream& Out() { return platform::ConsoleOut(); }

void WriteRun(char ch, int count) { Out() << std::string(static_cast<std::size_t>(count), ch); }

// Three cells at the cursor: `level` full blocks, then light shades.
void DrawStatBar(int level) {
  SetForeground(kFilledColour[level]);
  WriteRun(kFullBlock, level);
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
