// The player's ship: call sign, class name, energy, score and play time, and the HUD.
#pragma once

#include <cstdint>
#include <string>

#include "objects/base_object.h"

class Player : public BaseObject {
 public:
  Player(int x, int y, const std::string& art, int foreground, int background,
         const std::string& name);

  // Escape leaves the game; W/A/S/D and the arrows move within the window.
  bool Input() override;
  // Any cheat adds 10 points.
  void Update(int frame) override;
  // The HUD, then the ship.
  void Render() override;

  std::string name;
  std::string shipName;
  std::int32_t energy = 0;
  std::int32_t maxEnergy = 0;
  std::int32_t score = 1;
  std::int32_t playTime = 1;
};

