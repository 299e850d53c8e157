// One press acts once: the key latch of the menu's screens.
#pragma once

#include <initializer_list>

// A screen that acts on key presses keeps a latch, set when a key acts and when the screen
// opens: the key that opened it may still be down, or, in a terminal that reports no
// releases, still before its first auto-repeat. This polls every key of `keys` and opens
// the latch only when none of them is held, or one was let go since the previous poll.
// (Screens that wait for a key use platform::WaitForHeldKeysUp.)
void ReleaseLatchWhenUp(bool& latch, std::initializer_list<int> keys);
