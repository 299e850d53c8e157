// The menu state: panel highlight with a key latch, the loading screen on arrival.
#include "menu/menu_state.h"


#include "console/colours.h"
#include "console/console.h"
#include "console/key_latch.h"
#include "console/loading_screen.h"
#include "game/ship_file.h"
#include "menu/backdrop.h"
#include "menu/menu_panels.h"
#include "platform/system.h"
#include "platform/virtual_keys.h"

bool MenuState::Input() {
  // Each key is polled before the latch is looked at, as the rules are written: the poll
  // also takes the key's press-since-last-poll.
  if (Pressed(platform::VK_UP) && !keyHeld) {
    selection = (selection == 0) ? itemCount - 1 : selection - 1;
    keyHeld = true;
    return true;
  }
  if (Pressed(platform::VK_DOWN) && !keyHeld) {
    keyHeld = true;
    selection = (selection + 1 == itemCount) ? 0 : selection + 1;
    return true;
  }
  if (Pressed(platform::VK_ESCAPE)) return false;
  if (Pressed(platform::VK_RETURN) && !keyHeld) {
    SetForeground(highlightColour);
    SetBackground(ColourBlack);
    DrawPressedMark(originX + 1, originY + 7 * selection + 3);
    if (selection == kOptionsEntry) {
      ShowOptions();
      return true;
    }
    if (selection == kExitEntry) return false;
    LaunchGame(selection);
  }
  return true;
}

void MenuState::Update(int) {
  ReleaseLatchWhenUp(keyHeld, {platform::VK_UP, platform::VK_DOWN, platform::VK_RETURN});
}

void MenuState::Render() {
  ClearScreen();
  SetForeground(highlightColour);
  DrawBackdrop();
  // In the colours the backdrop leaves (blue on black), on its bottom frame line.
  MoveCursor(((WindowWidth() - 1) - 32) / 2, (WindowHeight() - 1) - 1);
  platform::ConsoleOut() << " Use your UP/DOWN keys, hit enter ";

  for (int i = 0; i < 3; ++i) {
    const bool highlighted = (i == selection);
    DrawShipPanel(i, originX, originY + 2 + 7 * i, highlighted ? highlightColour : dimColour,
                  highlighted);
  }
  SetForeground(selection == kOptionsEntry ? highlightColour : dimColour);
  DrawTextPanel(originX, originY + 24, "      OPTIONS     ");
  SetForeground(selection == kExitEntry ? highlightColour : dimColour);
  DrawTextPanel(originX, originY + 27, "       EXIT       ");
  // A smaller window follows the highlighted panel and keeps the hint's row at its bottom.
  const int panelTop = selection < 3 ? originY + 2 + 7 * selection : originY + 24 + 3 * (selection - 3);
  const int panelBottom = panelTop + (selection < 3 ? 6 : 2);
  platform::KeepInView(originX, panelTop, originX + 19, panelBottom, (WindowHeight() - 1) - 1,
                       (WindowHeight() - 1) - 1);
}

void MenuState::Enter() {
  platform::SystemCommand("color 00");
  WriteShipFile(selection);
  ClearScreen();
  platform::KeepInView(28, 19, 51, 23);
  DrawFrame(29, 19, 22, 3, false);

  WriteKeyHint(30, 22, "[ENTER]", " to Select");
  WriteKeyHint(28, 23, "[ARROW KEYS]", " to move");
  MoveCursor(30, 20);
  if (soundOn) platform::PlaySoundLoop(kMenuMusic);
  DrawEmptyLoadingBar();
  FillLoadingBar();
  ClearScreen();
  // Arrived at by a key (the start-up prompt's, the game over's), which may still be down;
  // ESC would end the program at once, so the menu reads no key until all are up.
  platform::WaitForHeldKeysUp();
}
