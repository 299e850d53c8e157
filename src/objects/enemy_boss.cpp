// Boss movement and volleys, one implementation for both bosses.
#include "objects/enemy_boss.h"

#include "console/colours.h"
#include "objects/cheats.h"
#include "objects/enemy.h"
#include "objects/missile.h"

namespace {

// Both bosses run the same step here and differ only in the launcher they pass, bombs for
// EnemyBoss and bullets for EnemyUnderBoss. Bounce reverses the directions through the references,
// so a new heading lasts in the boss until the next bounce. The volley leaves before the step,
// from the position held until then.
void UpdateBoss(BaseObject& self, std::int32_t& dirX, std::int32_t& dirY, int frame, LaunchFn launch) {
  if (frame % 5 != 0 || (g_cheats & kCheatEnemiesFrozen) != 0) return;
  Bounce(self, dirX, dirY);
  // Reached only on multiples of 5, which frame 30, 60 and so on also are; a changed interval must
  // stay a multiple of 5.
  if (frame % 30 == 0 && (g_cheats & kCheatEnemiesPowerless) == 0) {
    const int muzzleX = self.GetX() + self.GetWidth() / 2;
    const int muzzleY = self.GetY() + self.GetHeight();
    launch(muzzleX, muzzleY, 0, 1, KindEnemyShot);
    launch(muzzleX, muzzleY, -1, 1, KindEnemyShot);
    launch(muzzleX, muzzleY, 1, 1, KindEnemyShot);
  }
  const int nx = self.GetX() + dirX;
  const int ny = self.GetY() + dirY;
  // A refused step keeps the direction, so it is tried again 5 frames later.
  if (!StepInside(self, nx, ny) || StepBlocked(self, nx, ny)) return;
  self.x = nx;
  self.y = ny;
}

}  // namespace

EnemyBoss::EnemyBoss()
    : BaseObject(40, 2, "/[]_[]\\\n<| _ |>\n \\| |/", ColourLightCyan, ColourBlack) {
  kind = KindEnemy;
  health = 200;
}

void EnemyBoss::Update(int frame) { UpdateBoss(*this, dirX, dirY, frame, &Launch<MissileBomb>); }
void EnemyBoss::Render() { BaseObject::Render(); }

EnemyUnderBoss::EnemyUnderBoss(int x)
    : BaseObject(x, 2, " [^^] \n \\||/", ColourLightGrey, ColourBlack) {
  dirX = RandomDirection();
  dirY = RandomDirection();
  kind = KindEnemy;
  health = 200;
}

void EnemyUnderBoss::Update(int frame) { UpdateBoss(*this, dirX, dirY, frame, &Launch<MissileBullet>); }
void EnemyUnderBoss::Render() { BaseObject::Render(); }
