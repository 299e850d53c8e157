// One coloured character cell of a sprite, placed at an offset from the sprite's corner.
#pragma once

#include <cstdint>

struct Glyph {
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  std::int32_t foreground = 0;
  std::int32_t background = 0;
  char character = 0;

  // Sets the glyph's colours, then prints it at (bx + dx, by + dy) when the base position
  // lies within the window (0..width, 0..height-2); true when it printed.
  bool Draw(int bx, int by) const;
};
