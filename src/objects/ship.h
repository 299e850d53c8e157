// The behaviour Falcon, Nemo and Valkyrie share, parameterised by each ship's constants:
// gated arrow steering, the random jump, the main gun, the keypad shots and the recharge.
#pragma once

#include "objects/missile.h"
#include "objects/player.h"

struct ShipTraits {
  int health;  // also maxHealth
  int energy;  // also maxEnergy
  const char* shipName;
  LaunchFn launch;      // the ship's projectile class, used by every weapon
  bool (*arrowGate)();  // when the arrow keys count; the letter keys always do
  int jumpOffset;       // T moves each coordinate by rand() % 11 - jumpOffset
  bool (*gunReady)(const Player& ship);  // polls the fire keys and tests energy and frame
  int gunCost;
  int muzzleOffset;  // the main gun fires from row y + height - muzzleOffset
  int* lastFrame;    // the class-wide frame number Update stores; nullptr when none
};

// VK_NUMPAD8 or VK_SPACE pressed (NUMPAD8 polled first).
bool FireKeyPressed();

// The ship part of construction: health, energy, side and class name.
void InitShip(Player& ship, const ShipTraits& traits);
bool ShipInput(Player& ship, const ShipTraits& traits);
void ShipUpdate(Player& ship, const ShipTraits& traits, int frame);
