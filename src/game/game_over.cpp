// The end of a game.
#include "game/game_state.h"

void GameState::Exit() { level = 1; }
