// The gameplay state: drives every sprite of g_objects each frame, the cheats, the
// in-game stars, the clock and frame-rate line, and the waves.
#pragma once

#include <array>
#include <cstdint>

#include "console/base_state.h"

// The frame number most recently passed to GameState::Update; the frame rate's numerator.
extern int g_lastUpdateFrame;

struct Star {
  int x = 0;
  int y = 0;
};

class GameState : public BaseState {
 public:
  // Placeholder ship and enemies into g_objects, the clock, the stars.
  GameState();
  // Deletes every object of g_objects and empties the list.
  ~GameState() override;
  GameState(const GameState&) = delete;
  GameState& operator=(const GameState&) = delete;

  bool Input() override;
  void Update(int frame) override;
  void Render() override;
  // A game begins (game_start.cpp).
  void Enter() override;
  // A game ends (game_over.cpp).
  void Exit() override;

  int level = 1;
  std::int64_t startTime = 0;
  std::array<Star, 15> stars{};
  int starCount = 15;
  int starTick = 0;
};
