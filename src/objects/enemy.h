// The ordinary enemy, and the drifting-and-bouncing steps it shares with the bosses.
#pragma once

#include <cstdint>
#include <string>

#include "objects/base_object.h"

class Enemy : public BaseObject {
 public:
  // The red 3 x 2 opening enemy at (0, 3), random directions, alive.
  Enemy();
  // A wave enemy; its creator marks it alive.
  Enemy(int x, int y, const std::string& art, int foreground, int background);
  // Every 10th frame: bounce, fire a Missile every 20th, step diagonally unless blocked.
  void Update(int frame) override;
  void Render() override;

  std::int32_t dirX = 0;
  std::int32_t dirY = 0;
};

// +1 for an even random number, -1 for an odd one.
int RandomDirection();
// Reverses a direction whose next step would reach the window's edge zone.
void Bounce(const BaseObject& self, std::int32_t& dirX, std::int32_t& dirY);
// True when the sprite moved to (nx, ny) would stay inside the enemies' part of the window.
bool StepInside(const BaseObject& self, int nx, int ny);
// True when the sprite moved to (nx, ny) would overlap any other object of g_objects.
bool StepBlocked(const BaseObject& self, int nx, int ny);
