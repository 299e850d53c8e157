// The sprite base class shared by everything that moves: position, measured size, hit
// points, colours, side tag and the glyphs built from a multi-line art text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/glyph.h"

// The side an object is on; projectiles use it to decide whom they may hit. 0 means not
// tagged yet.
enum ObjectKind : std::int32_t {
  KindPlayer = 1,
  KindEnemy = 2,
  KindPlayerShot = 3,
  KindEnemyShot = 4,
};

class BaseObject {
 public:
  // Ships, enemies and bosses: builds one glyph per non-blank byte of `art` and prints the
  // sprite once with its corner at (10, 10).
  BaseObject(int x, int y, const std::string& art, int foreground, int background);
  // Projectiles: one glyph, nothing drawn, at (-1, -1).
  BaseObject(char character, int foreground);
  virtual ~BaseObject() = default;
  BaseObject(const BaseObject&) = delete;
  BaseObject& operator=(const BaseObject&) = delete;

  virtual int GetX() const;
  virtual int GetY() const;
  virtual int GetWidth() const;
  virtual int GetHeight() const;
  // Reads the keyboard for this frame; false asks the program to end.
  virtual bool Input();
  // Advances the object by one frame.
  virtual void Update(int frame);
  // The cheat banners, then the sprite; restores the default attributes.
  virtual void Render();
  // Width and height from `art`: one more than the length for a single line, the last
  // line's length otherwise.
  virtual void Measure();

  std::vector<Glyph> glyphs;
  std::string art;
  std::int32_t x = -1;
  std::int32_t y = -1;
  std::int32_t width = -1;
  std::int32_t height = -1;
  std::int32_t health = 1;
  std::int32_t maxHealth = 1;
  bool alive = false;
  std::int32_t timeStamp = 0;
  std::int32_t foreground = 0;
  std::int32_t background = 0;
  ObjectKind kind{};
};

// True when the rectangle [x, x + width) x [y, y + height) shares a cell with `other`'s.
bool Overlaps(int x, int y, int width, int height, const BaseObject& other);

// Deletes every object of `objects` and empties the list.
void DeleteObjects(std::vector<BaseObject*>& objects);
