// The sixteen console colours by name: the values of an attribute nibble, for
// SetForeground and SetBackground.
#pragma once

enum Colour : int {
  ColourBlack = 0,
  ColourBlue = 1,
  ColourGreen = 2,
  ColourCyan = 3,
  ColourRed = 4,
  ColourMagenta = 5,
  ColourDarkYellow = 6,
  ColourLightGrey = 7,
  ColourDarkGrey = 8,
  ColourLightBlue = 9,
  ColourLightGreen = 10,
  ColourLightCyan = 11,
  ColourLightRed = 12,
  ColourLightMagenta = 13,
  ColourYellow = 14,
  ColourWhite = 15,
};
