// The key latch and the wait for all keys to be up.
#include "menu/key_latch.h"

#include "console/console.h"
#include "platform/system.h"

namespace {

constexpr int kKeyCount = 256;

// Polls `vk` and tells whether it was pressed; `pressed` is kept when it already is.
// Every key is polled, none is skipped: a poll also takes the key's press since the last.
bool Poll(int vk, bool pressed) { return (platform::GetAsyncKeyState(vk) != 0) || pressed; }

}  // namespace

void ReleaseLatchWhenUp(bool& latch, std::initializer_list<int> keys) {
  bool pressed = false;
  for (const int vk : keys) pressed = Poll(vk, pressed);
  if (!pressed) latch = false;
}

void WaitForKeysUp() {
  // The first flush takes the presses of keys already up again, so only keys still down
  // (or pressed from now on) keep the wait going.
  FlushInput();
  for (;;) {
    bool pressed = false;
    for (int vk = 0; vk < kKeyCount; ++vk) pressed = Poll(vk, pressed);
    if (!pressed) break;
    platform::Sleep(1);
  }
  FlushInput();
}
