// The framed panels of the menu: the three ship panels with their name tabs and stat bars,
// and the plain OPTIONS and EXIT panels.
#pragma once

// Ship panel `index` (0 Valkyrie, 1 Falcon, 2 Nemo), 20 columns by 7 rows from (x, top), in
// foreground `colour` on black. Highlighted, its top line carries the ship's name and its
// bottom line the stat bars.
void DrawShipPanel(int index, int x, int top, int colour, bool highlighted);
// A 20-column, 3-row panel from (x, top) with an 18-character middle line, in the current
// colours.
void DrawTextPanel(int x, int top, const char* text);
// The pressed mark: an 18-column box outline on rows `top` and `top` + 4 from column x, in
// the current colours (only its top and bottom lines are drawn).
void DrawPressedMark(int x, int top);
