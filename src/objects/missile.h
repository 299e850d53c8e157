// The three projectile classes and the firing helper every shooter uses.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "console/console.h"
#include "objects/base_object.h"

// A plain missile: acts two frames out of three, 20 damage, flashes the window when it
// hits the player.
class Missile : public BaseObject {
 public:
  Missile();
  void Update(int frame) override;
  void Render() override;

  std::array<std::int32_t, 2> direction{0, 0};  // dx, dy per step
  std::int32_t damage = 0;
};

// A bomb: acts on odd frames, 40 damage, a 2 x 1 box, may fly up to row 0.
class MissileBomb : public BaseObject {
 public:
  MissileBomb();
  void Update(int frame) override;
  void Render() override;

  std::array<std::int32_t, 2> direction{0, 0};
  std::int32_t damage = 0;
};

// A bullet: acts every frame, 10 damage, a 2 x 1 box.
class MissileBullet : public BaseObject {
 public:
  MissileBullet();
  void Update(int frame) override;
  void Render() override;

  std::array<std::int32_t, 2> direction{0, 0};
  std::int32_t damage = 0;
};

// Fires one projectile: alive, at (x, y), moving (dx, dy) per step, on `kind`'s side,
// appended to g_objects, which owns it from then on.
using LaunchFn = void (*)(int x, int y, int dx, int dy, ObjectKind kind);

template <class Projectile>
void Launch(int x, int y, int dx, int dy, ObjectKind kind) {
  auto projectile = std::make_unique<Projectile>();
  projectile->alive = true;
  projectile->x = x;
  projectile->y = y;
  projectile->direction = {dx, dy};
  projectile->kind = kind;
  g_objects.push_back(projectile.get());
  projectile.release();
}
