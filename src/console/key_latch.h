// One press acts once: the key latch of the menu's screens, and the poll loop of the screens
// that keep one.
#pragma once

#include <functional>
#include <initializer_list>
#include <span>

// A screen that acts on key presses keeps a latch, set when a key acts and when the screen
// opens: the key that opened it may still be down, or, in a terminal that reports no
// releases, still before its first auto-repeat. This polls every key of `keys` and opens
// the latch only when none of them is held, or one was let go since the previous poll.
// (Screens that wait for a key use platform::WaitForHeldKeysUp.)
void ReleaseLatchWhenUp(bool& latch, std::initializer_list<int> keys);

// A key that a screen acts on, and what the screen does then.
struct KeyAction {
  int vk;
  std::function<void()> act;
};

// The poll loop of a screen that keeps a latch: polls the keys of `actions` in their order
// until one is pressed while the latch is open, then sets the latch and runs that key's
// action. Each key is polled before the latch is looked at (a poll also takes a press made
// since the previous one); a pass in which no key acts releases the latch as
// ReleaseLatchWhenUp does, and the next pass comes platform::kKeyPollMs later. The action
// of key `actAtOnce` (none for 0) runs in the first pass when the pass comes to it, pressed
// or not.
void PollKeyActions(bool& latch, std::span<const KeyAction> actions, int actAtOnce = 0);
