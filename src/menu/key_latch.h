// One press acts once: the key latch of the menu's screens, and the wait with which a screen
// opened by a key lets that key go before it reads any.
#pragma once

#include <initializer_list>

// A screen that acts on key presses keeps a latch, set when a key acts and when the screen
// opens: the key that opened it may still be down, or still lingering in a terminal that
// reports no releases. This polls every key of `keys` (a poll also takes a press made since
// the previous one) and opens the latch only when none of them is pressed.
void ReleaseLatchWhenUp(bool& latch, std::initializer_list<int> keys);

// For a screen that waits for a key or reads a typed line: waits until every key that is
// down now has been released, then empties the keyboard buffer, so that neither a key
// still held from the screen before nor its auto-repeats answer. Keys pressed later do not
// prolong the wait.
void WaitForHeldKeysUp();
