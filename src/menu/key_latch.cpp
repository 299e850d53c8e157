// The key latch and the wait for held keys to be let go.
#include "menu/key_latch.h"

#include <vector>

#include "console/console.h"
#include "platform/system.h"

namespace {

constexpr int kKeyCount = 256;

bool Pressed(int vk) { return platform::GetAsyncKeyState(vk) != 0; }

}  // namespace

void ReleaseLatchWhenUp(bool& latch, std::initializer_list<int> keys) {
  // Every key is polled, none is skipped: a poll also takes the key's press since the last.
  bool pressed = false;
  for (const int vk : keys) pressed = Pressed(vk) || pressed;
  if (!pressed) latch = false;
}

void WaitForHeldKeysUp() {
  // The flush takes the presses of keys that are already up again; what polls as pressed
  // after it is down now.
  FlushInput();
  std::vector<int> held;
  for (int vk = 0; vk < kKeyCount; ++vk) {
    if (Pressed(vk)) held.push_back(vk);
  }
  while (!held.empty()) {
    platform::Sleep(1);
    std::erase_if(held, [](int vk) { return !Pressed(vk); });
  }
  FlushInput();
}
