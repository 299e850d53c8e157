// The screen shown before the game when the terminal is smaller than the game's 80 x 40.
#pragma once

namespace platform {

class ConsoleModel;
class TerminalPlatform;

// Writes the notice into `notice`, a blank model of the terminal's size: every line fits
// the width, broken between words, and none reaches the last column.
void DrawSmallTerminalNotice(ConsoleModel& notice);

// Says how large the terminal is, how large it should be and how to get there; returns at
// once when the terminal is large enough, else when it grows so or a key is pressed. The
// key is consumed; the next presentation redraws the game's screen in full.
void ShowSmallTerminalNotice(TerminalPlatform& platform);

}  // namespace platform
