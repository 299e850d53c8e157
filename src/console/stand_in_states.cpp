// Stand-in menu: the smallest menu that drives the loop.
#include "console/stand_in_states.h"

#include <ostream>

#include "console/console.h"
#include "platform/system.h"
#include "platform/virtual_keys.h"

bool StandInMenuState::Input() {
  // Escape is tested first, so with both keys down the program ends and no state change is
  // requested.
  if (platform::GetAsyncKeyState(platform::VK_ESCAPE) != 0) return false;
  if (platform::GetAsyncKeyState(platform::VK_RETURN) != 0) ChangeState(1);
  return true;
}

void StandInMenuState::Render() {
  MoveCursor(30, 20);
  platform::ConsoleOut() << "Enter: play, Esc: quit";
}
