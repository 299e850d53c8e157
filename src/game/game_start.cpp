// The start of a game.
#include "game/game_state.h"

// The constructor's ship and enemy take part as they are.
void GameState::Enter() {}
