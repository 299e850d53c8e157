// Start-up stars: a random count, each drawn once at a random position.
#include "console/starfield.h"

#include "console/console.h"
#include "platform/system.h"

std::vector<Glyph> ScatterStars() {
  const int n = (platform::Rand() % 6) * 2 + 10;
  std::vector<Glyph> stars(static_cast<std::size_t>(n));
  for (Glyph& star : stars) {
    star.character = '*';
    star.foreground = platform::Rand() % 15 + 1;
    star.background = platform::Rand() % 15 + 1;
    const int x = platform::Rand() % WindowWidth() + 1;
    const int y = platform::Rand() % WindowHeight() - 2;
    star.Draw(x, y);
  }
  return stars;
}
