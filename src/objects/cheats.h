// The cheat flags: toggled by F1, F2 and F3 in play, read by every sprite that they change.
#pragma once

inline constexpr unsigned char kCheatEnemiesFrozen = 4;
inline constexpr unsigned char kCheatRackingUpPoints = 2;
inline constexpr unsigned char kCheatEnemiesPowerless = 8;
// The flags set now; they survive from one game to the next.
extern unsigned char g_cheats;
