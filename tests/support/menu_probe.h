// A stand-in for the menu state in gameplay tests: it does nothing and counts the switches
// that reach it, so a test sees when the game hands back to the menu.
#pragma once

#include "console/base_state.h"

class MenuProbe : public BaseState {
 public:
  bool Input() override { return true; }
  void Update(int) override {}
  void Render() override {}
  void Enter() override { ++entered; }
  void Exit() override {}
  int entered = 0;
};
