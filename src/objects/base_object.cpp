// Construction, measuring and rendering of sprites.
#include "objects/base_object.h"

#include <ostream>

#include "console/console.h"
#include "objects/cheats.h"
#include "platform/system.h"

// Turns art text into coloured glyphs at offsets from the sprite's corner, so moving a sprite
// means changing only x and y before the next render. Measuring the same text gives the rectangle
// that the overlap test compares, blanks included. Objects are held by raw pointer in lists, and
// DeleteObjects ends their lives through the virtual destructor.
BaseObject::BaseObject(int x, int y, const std::string& art, int foreground, int background)
    : art(art), x(x), y(y) {
  Measure();
  this->foreground = foreground;
  this->background = background;
  int column = 0;
  int row = 0;
  for (const char byte : art) {
    if (byte == '\n') {
      ++row;
      column = 0;
    } else if (byte == ' ') {
      // A blank takes a column but makes no glyph, so rendering leaves that cell untouched.
      ++column;
    } else {
      Glyph glyph{column, row, foreground, background, byte};
      glyphs.push_back(glyph);
      glyph.Draw(10, 10);
      ++column;
    }
  }
}

BaseObject::BaseObject(char character, int foreground) {
  // The art is empty here, so this measures 1 by 1.
  Measure();
  this->foreground = foreground;
  glyphs.push_back(Glyph{0, 0, foreground, 0, character});
}

int BaseObject::GetX() const { return x; }
int BaseObject::GetY() const { return y; }
int BaseObject::GetWidth() const { return width; }
int BaseObject::GetHeight() const { return height; }
bool BaseObject::Input() { return true; }
void BaseObject::Update(int) {}

void BaseObject::Render() {
  SetForeground(foreground);
  SetBackground(background);
  struct Banner {
    unsigned char bit;
    int row;
    const char* text;
  };
  static constexpr Banner kBanners[] = {
      {kCheatEnemiesFrozen, 36, "Enemies Frozen"},
      {kCheatRackingUpPoints, 37, "Racking Up Points"},
      {kCheatEnemiesPowerless, 35, "Enemies Powerless"},
  };
  for (const Banner& banner : kBanners) {
    // Each rendered sprite repeats the active banners, in its own colours.
    if ((g_cheats & banner.bit) == 0) continue;
    MoveCursor(0, banner.row);
    platform::ConsoleOut() << banner.text;
  }
  for (const Glyph& glyph : glyphs) glyph.Draw(x, y);
  g_console->SetAttributes(g_defaultAttributes);
}

// Width starts at 1 but restarts at 0 after a line break: "abc" measures 4 by 1, "abc\nabc" 3 by
// 2.
void BaseObject::Measure() {
  width = 1;
  height = 1;
  for (const char byte : art) {
    if (byte == '\n') {
      ++height;
      width = 0;
    } else {
      ++width;
    }
  }
}

// Edges that only touch do not overlap: with x 0 and width 3, another object at column 3 fails the
// test 3 < 3.
bool Overlaps(int x, int y, int width, int height, const BaseObject& other) {
  return x < other.GetX() + other.GetWidth() && other.GetX() < x + width &&
         y < other.GetY() + other.GetHeight() && other.GetY() < y + height;
}

// The list must own its objects and hold each once, since a duplicate would be deleted twice.
void DeleteObjects(std::vector<BaseObject*>& objects) {
  for (BaseObject* object : objects) delete object;
  objects.clear();
}
