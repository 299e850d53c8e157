// The cheat flags of the program.
#include "objects/cheats.h"

unsigned char g_cheats = 0;
