// Starting a game from a ship panel: the call sign field, the greeting and countdown, the
// settings file, and the switch to play.
#include <ostream>
#include <string>

#include "console/base_state.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/cp437_glyphs.h"
#include "console/line_input.h"
#include "game/settings_file.h"
#include "menu/menu_state.h"
#include "platform/system.h"

namespace {

// Writes a digit of the countdown after a pause.
void CountdownStep(const char* digit, int pauseMs) {
  platform::Sleep(pauseMs);
  MoveCursor(40, 18);
  platform::ConsoleOut() << digit;
}

}  // namespace

void MenuState::LaunchGame(int shipIndex) {
  std::ostream& out = platform::ConsoleOut();
  std::istream& in = platform::ConsoleIn();
  const int row = originY + 7 * shipIndex;
  const int x = originX;

  // The chosen panel, with the field inside it.
  platform::KeepInView(x, row + 2, x + 19, row + 8);
  // Black blocks on black blank the middle of the ship art for the field.
  SetForeground(ColourBlack);
  MoveCursor(x + 9, row + 4);
  out << std::string(3, kFullBlock);
  MoveCursor(x + 7, row + 6);
  out << std::string(7, kFullBlock);

  SetForeground(highlightColour);
  MoveCursor(x + 6, row + 3);
  out << "Call Sign";
  MoveCursor(x + 3, row + 5);
  out << "______________";
  SetForeground(ColourLightCyan);
  // The Enter that chose the ship may still be down, and its line end is in the buffer.
  platform::WaitForHeldKeysUp();

  MoveCursor(x + 3, row + 5);
  // The field ends where the panel's right side is: a longer call sign is cut there.
  platform::LimitNextInputLine(static_cast<std::size_t>(19 - 3));
  std::string callSign = ReadInputLine(in);
  bool randomCallSign = false;
  if (callSign.empty()) {
    MoveCursor(x + 2, row + 5);
    out << "assigning default\n";
    platform::Sleep(750);
    // The game replaces it with a random call sign because of the flag.
    callSign = "TJ";
    randomCallSign = true;
  } else {
    ClearScreen();
    platform::KeepInView(30, 14, 51, 20);
    MoveCursor(33, 14);
    SetForeground(highlightColour);
    out << "Welcome, ";
    SetForeground(ColourLightCyan);
    out << callSign;
    MoveCursor(30, 20);
    out << "Use [ SPACE ] to fire";
    SetForeground(highlightColour);
    CountdownStep("3", 250);
    CountdownStep("2", 250);
    CountdownStep("1", 250);
    platform::Sleep(500);
    ClearScreen();
  }

  SaveSettings(shipIndex, callSign, randomCallSign);
  ChangeState(1);
}
