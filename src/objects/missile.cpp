// Projectiles: the hit test against ships and enemies, damage, score, the explosion and
// the step, shared by the three classes and parameterised by their values.
#include "objects/missile.h"

#include <ostream>
#include <vector>

#include "console/colours.h"
#include "console/cp437_glyphs.h"
#include "objects/player.h"
#include "objects/score_change.h"
#include "platform/system.h"

namespace {

// Moves projectiles and settles what they hit, with one set of functions driven by a traits record
// for each class. An update first looks for a touched ship or enemy, lets Hit deal the damage,
// score and explosion, and then takes the step. A projectile is built dead and does nothing until
// Launch places it and sets alive; a hit or the window's edge clears alive again.
struct ProjectileTraits {
  int idleWhenMultipleOf;  // frames divisible by this are skipped; 0: acts every frame
  int bonusNumerator;      // an enemy hit scores timeStamp + damage * n / d
  int bonusDenominator;
  bool flashesOnPlayerHit;  // window flash and white-and-grey explosion
  int smallestRow;
};

constexpr ProjectileTraits kMissileTraits{
    .idleWhenMultipleOf = 3,
    .bonusNumerator = 1,
    .bonusDenominator = 1,
    .flashesOnPlayerHit = true,
    .smallestRow = 1,
};
constexpr ProjectileTraits kBombTraits{
    .idleWhenMultipleOf = 2,
    .bonusNumerator = 4,
    .bonusDenominator = 1,
    .flashesOnPlayerHit = false,
    .smallestRow = 0,
};
constexpr ProjectileTraits kBulletTraits{
    .idleWhenMultipleOf = 0,
    .bonusNumerator = 1,
    .bonusDenominator = 5,
    .flashesOnPlayerHit = false,
    .smallestRow = 1,
};

// Overlap with touching edges counted. Against an enemy the projectile's right edge must
// lie strictly left of the enemy's left edge; against the player touching counts there too.
bool Touches(const BaseObject& p, const BaseObject& o, bool againstPlayer) {
  // With p at column 10 and 1 wide, the right edge is 11: a player whose left edge is 11 is
  // touched, an enemy there is not, and an enemy at 10 is.
  const bool left = againstPlayer ? o.GetX() <= p.GetX() + p.GetWidth()
                                  : o.GetX() < p.GetX() + p.GetWidth();
  return left && p.GetX() <= o.GetX() + o.GetWidth() && p.GetY() <= o.GetY() + o.GetHeight() &&
         o.GetY() <= p.GetY() + p.GetHeight();
}

// Draws three strokes over each other, 1, 3 and 5 characters wide and shifted by 0, -1 and -2, so
// that all are centred on x. Without the flag they take whatever colour is set. The sleep before
// each stroke holds up the caller.
void Explode(int x, int y, bool playerHitByMissile) {
  std::ostream& out = platform::ConsoleOut();
  struct Stroke {
    int dx;
    const char* text;
    Colour colour;
  };
  static constexpr Stroke kStrokes[] = {
      {0, "*", ColourWhite}, {-1, "{ }", ColourWhite}, {-2, "(   )", ColourDarkGrey}};
  for (const Stroke& stroke : kStrokes) {
    if (playerHitByMissile) SetForeground(stroke.colour);
    MoveCursor(x + stroke.dx, y);
    platform::Sleep(10);
    out << stroke.text;
  }
}

// Applies one hit: effects first, then damage, then score. The score goes to the first object of
// the list, and nothing is scored when that is not a Player.
void Hit(BaseObject& self, BaseObject& target, std::int32_t damage, const ProjectileTraits& traits,
         BaseObject* first) {
  const bool onPlayer = target.kind == KindPlayer;
  const bool flash = onPlayer && traits.flashesOnPlayerHit;
  if (flash) {
    SetForeground(ColourLightRed);
    DrawFrame(0, 0, WindowWidth(), WindowHeight() - 1, false);
  }
  Explode(self.x, self.y, flash);
  target.health -= damage;
  if (target.health <= 0) target.alive = false;
  self.alive = false;
  auto* player = dynamic_cast<Player*>(first);
  if (player == nullptr) return;
  // Hitting the player costs five times the damage, so a missile takes 100 points. For an enemy
  // the product is formed before the division: a bullet adds 10 * 1 / 5 = 2 to its timeStamp,
  // where 1 / 5 first would give 0. The 64-bit sum is cut to the score's range by ScoreAfter.
  const std::int64_t change =
      onPlayer ? -5LL * damage
               : static_cast<std::int64_t>(self.timeStamp) +
                     static_cast<std::int64_t>(damage) * traits.bonusNumerator / traits.bonusDenominator;
  player->score = ScoreAfter(player->score, change);
}

void UpdateProjectile(BaseObject& self, const std::array<std::int32_t, 2>& direction,
                      std::int32_t damage, const ProjectileTraits& traits, int frame) {
  if (!self.alive) return;
  // The zero test must come first, as a remainder by 0 is undefined. A skipped frame skips the hit
  // test as well as the step.
  if (traits.idleWhenMultipleOf != 0 && frame % traits.idleWhenMultipleOf == 0) return;
  // Copies the pointers, not the objects, so Hit still changes the real targets.
  const std::vector<BaseObject*> objects = g_objects;
  for (BaseObject* object : objects) {
    if (object->kind != KindEnemy && object->kind != KindPlayer) continue;
    const bool againstPlayer = object->kind == KindPlayer;
    if (!Touches(self, *object, againstPlayer)) continue;
    const bool ownSide = (self.kind == KindEnemyShot && !againstPlayer) ||
                         (self.kind == KindPlayerShot && againstPlayer);
    if (!ownSide) Hit(self, *object, damage, traits, objects.front());
    // The scan ends at the first ship or enemy touched, even one on the projectile's own side, so
    // an update makes one hit at most.
    break;
  }
  const int nx = self.x + direction[0];
  const int ny = self.y + direction[1];
  // The right edge may equal the window width. In a window 40 rows high a box 1 high gets no lower
  // than row 37, since 37 + 1 = 38. A refused step ends the projectile where it stands.
  if (nx + self.width > WindowWidth() || nx < 0 || ny + self.height > WindowHeight() - 2 ||
      ny < traits.smallestRow) {
    self.alive = false;
    return;
  }
  self.x = nx;
  self.y = ny;
}

void RenderProjectile(BaseObject& self) {
  // The qualified name bypasses virtual dispatch; a plain Render() would come back here through
  // the class's own Render and never end.
  if (self.alive) self.BaseObject::Render();
}

// The second half of the bomb's and the bullet's construction: their one-character text
// is measured, which makes their box 2 x 1.
void MeasureAsText(BaseObject& self, int foreground) {
  self.Measure();
  self.foreground = foreground;
  self.background = ColourBlack;
  self.x = -1;
  self.y = -1;
}

}  // namespace

Missile::Missile() : BaseObject(kLightVertical, ColourLightCyan) {
  damage = 20;
  art.assign(1, kLightVertical);
  alive = false;
}

MissileBomb::MissileBomb() : BaseObject(kBlackSquare, ColourYellow) {
  damage = 40;
  art.assign(1, kBlackSquare);
  MeasureAsText(*this, ColourYellow);
  alive = false;
}

MissileBullet::MissileBullet() : BaseObject(kMiddleDot, ColourYellow) {
  damage = 10;
  art.assign(1, kMiddleDot);
  MeasureAsText(*this, ColourYellow);
  alive = false;
}

void Missile::Update(int frame) { UpdateProjectile(*this, direction, damage, kMissileTraits, frame); }
void MissileBomb::Update(int frame) { UpdateProjectile(*this, direction, damage, kBombTraits, frame); }
void MissileBullet::Update(int frame) { UpdateProjectile(*this, direction, damage, kBulletTraits, frame); }

void Missile::Render() { RenderProjectile(*this); }
void MissileBomb::Render() { RenderProjectile(*this); }
void MissileBullet::Render() { RenderProjectile(*this); }
