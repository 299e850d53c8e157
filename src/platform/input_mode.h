// Which keyboard input the running backend decodes, so the player can find out.
#pragma once

namespace platform {

// A short name of the active input mode ("kitty keyboard", "legacy keys", "virtual").
// The help screen and --help show it.
const char* InputModeName();
// Which of the keypad's fire keys work in that mode, for the help screen ("fire with
// NumLock on", the default).
const char* InputModeKeypad();
// What the player cannot do in that mode, in lines of at most 76 characters joined by line
// feeds, for the help screen; empty for a mode with key releases (the default).
const char* InputModeLimits();
// A backend names its input mode once it knows it, and says how the keypad behaves and what
// the mode cannot do when that differs from the default; nullptr goes back to "virtual".
void SetInputModeName(const char* name, const char* keypad = nullptr, const char* limits = nullptr);

}  // namespace platform
