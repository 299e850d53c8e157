// The stars scattered over the window once while the application is built.
#pragma once

#include <vector>

#include "objects/glyph.h"

// Makes 10 to 20 coloured '*' glyphs and draws each once at a random position.
std::vector<Glyph> ScatterStars();
