// A stand-in menu state that lets the main loop run until the real menu lands.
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
