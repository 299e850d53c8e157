// Pieces shared by the two loading screens (the menu's arrival and the start of a game):
// the key hints under the box and the progress bar that fills in one second.
#pragma once

// At (x, y): "Use " in dark grey, `key` in yellow, `action` in dark grey; the foreground is
// left dark grey.
void WriteKeyHint(int x, int y, const char* key, const char* action);

// The empty bar: twenty light-shade cells at (30, 20) in the current colours.
void DrawEmptyLoadingBar();

// Fills the bar at (30, 20) in white, one full block every 50 ms.
void FillLoadingBar();
