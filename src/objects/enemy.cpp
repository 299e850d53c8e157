// Enemy movement and fire.
#include "objects/enemy.h"

#include "console/colours.h"
#include "console/console.h"
#include "objects/cheats.h"
#include "objects/missile.h"
#include "platform/system.h"

// Moves enemies diagonally one cell at a time, with each direction held as 1 or -1 (a remainder of
// 0 gives 1, a remainder of 1 gives -1). An update first turns the direction at the window's
// edges, then may fire, and moves only if the target cells are inside and free of other objects.
int RandomDirection() { return 1 - 2 * (platform::Rand() % 2); }

// Looks one step ahead and flips before the move. With width 3 in an 80-column window, x 76 going
// right gives 77 + 3 = 80, so dirX becomes -1.
void Bounce(const BaseObject& self, std::int32_t& dirX, std::int32_t& dirY) {
  const int nx = self.GetX() + dirX;
  const int ny = self.GetY() + dirY;
  if (nx + self.GetWidth() >= WindowWidth() || nx <= 0) dirX = -dirX;
  if (ny + self.GetHeight() >= WindowHeight() - 2 || ny <= 0) dirY = -dirY;
}

bool StepInside(const BaseObject& self, int nx, int ny) {
  return nx + self.GetWidth() < WindowWidth() && nx >= 0 &&
         ny + self.GetHeight() < WindowHeight() - 2 && ny >= 0;
}

// The object itself is skipped, as its present place nearly always overlaps the next one.
bool StepBlocked(const BaseObject& self, int nx, int ny) {
  for (const BaseObject* other : g_objects) {
    if (other != &self && Overlaps(nx, ny, self.GetWidth(), self.GetHeight(), *other)) return true;
  }
  return false;
}

Enemy::Enemy() : Enemy(0, 3, "/_\\\n\\ /", ColourRed, ColourBlack) { alive = true; }

Enemy::Enemy(int x, int y, const std::string& art, int foreground, int background)
    : BaseObject(x, y, art, foreground, background) {
  dirX = RandomDirection();
  dirY = RandomDirection();
  kind = KindEnemy;
  health = 200;
}

void Enemy::Update(int frame) {
  // Freezing returns before the shot, so it stops fire as well as movement.
  if (frame % 10 != 0 || (g_cheats & kCheatEnemiesFrozen) != 0) return;
  Bounce(*this, dirX, dirY);
  // Every second step fires, from the middle of the bottom row before the move.
  if (frame % 20 == 0 && (g_cheats & kCheatEnemiesPowerless) == 0) {
    Launch<Missile>(GetX() + GetWidth() / 2, GetY() + GetHeight() - 1, 0, 1, KindEnemyShot);
  }
  const int nx = GetX() + dirX;
  const int ny = GetY() + dirY;
  if (!StepInside(*this, nx, ny)) return;
  // A blocked enemy stays put and redraws only dirY, possibly to the same value, then tries again
  // ten frames later.
  if (StepBlocked(*this, nx, ny)) {
    dirY = RandomDirection();
    return;
  }
  x = nx;
  y = ny;
}

void Enemy::Render() { BaseObject::Render(); }
