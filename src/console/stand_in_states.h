// Stand-in menu and game states that let the main loop run until the real states land.
#pragma once

#include "console/base_state.h"

// Enter switches to the game, Escape ends the program.
class StandInMenuState : public BaseState {
 public:
  bool Input() override;
  void Update(int) override {}
  void Render() override;
  void Enter() override {}
  void Exit() override {}
};

// Escape returns to the menu.
class StandInGameState : public BaseState {
 public:
  bool Input() override;
  void Update(int) override {}
  void Render() override;
  void Enter() override {}
  void Exit() override {}
};
