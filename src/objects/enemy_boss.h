// The two bosses: the top-centre boss that fans bombs, and the mid-boss that fans bullets.
#pragma once

#include <cstdint>

#include "objects/base_object.h"

class EnemyBoss : public BaseObject {
 public:
  // At (40, 2), heading up and to the left; its creator marks it alive.
  EnemyBoss();
  // Every 5th frame: bounce, a volley of three bombs every 30th, step unless blocked.
  void Update(int frame) override;
  void Render() override;

  std::int32_t dirX = -1;
  std::int32_t dirY = -1;
};

class EnemyUnderBoss : public BaseObject {
 public:
  // At column x, row 2, random directions; its creator marks it alive.
  explicit EnemyUnderBoss(int x);
  // As EnemyBoss, with bullets.
  void Update(int frame) override;
  void Render() override;

  std::int32_t dirX = 0;
  std::int32_t dirY = 0;
};
