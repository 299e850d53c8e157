// Drawing of one sprite cell with the base-position bounds test.
#include "objects/glyph.h"

#include <ostream>

#include "console/console.h"
#include "platform/system.h"

bool Glyph::Draw(int bx, int by) const {
  SetForeground(foreground);
  SetBackground(background);
  if (bx < 0 || bx > WindowWidth() || by < 0 || by > WindowHeight() - 2) return false;
  MoveCursor(bx + dx, by + dy);
  platform::ConsoleOut() << character;
  return true;
}
