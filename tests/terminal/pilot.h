// Plays the real program's way from its start-up prompt into a game, as a legacy terminal's
// player would, for the end-to-end tests that need a game or a game over.
#pragma once

#include <string>

#include "vterm_program.h"

// From the start-up prompt to the call sign prompt of ship `shipIndex` (0 to 2), with the
// call sign typed but not yet ended by Enter.
void ToCallSign(VtermProgram& program, int shipIndex, const std::string& callSign);
// From the start-up prompt into play: the ship chosen, the call sign entered, the first frame
// of play shown. False (with the failure reported) when it did not get there.
bool IntoGame(VtermProgram& program, int shipIndex, const std::string& callSign);
