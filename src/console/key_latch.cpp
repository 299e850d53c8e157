// The key latch and the screens' poll loop.
#include "console/key_latch.h"

#include <vector>

#include "console/console.h"
#include "platform/system.h"

namespace {

void ReleaseWhenUp(bool& latch, std::span<const int> keys) {
  // Every key is polled, none is skipped: a poll also takes the key's release since the last.
  bool held = false;
  for (const int vk : keys) held = platform::KeyHeld(vk) || held;
  if (!held) latch = false;
}

}  // namespace

void ReleaseLatchWhenUp(bool& latch, std::initializer_list<int> keys) {
  ReleaseWhenUp(latch, std::span<const int>(keys.begin(), keys.size()));
}

void PollKeyActions(bool& latch, std::span<const KeyAction> actions, int actAtOnce) {
  std::vector<int> keys;
  for (const KeyAction& action : actions) keys.push_back(action.vk);
  for (bool first = true;; first = false, platform::Sleep(platform::kKeyPollMs)) {
    for (const KeyAction& action : actions) {
      if ((Pressed(action.vk) && !latch) || (first && action.vk == actAtOnce)) {
        latch = true;
        action.act();
        return;
      }
    }
    ReleaseWhenUp(latch, keys);
  }
}
