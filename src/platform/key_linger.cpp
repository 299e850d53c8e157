// Emulated key-down after presses: the linger of a tap and of a held, repeating key.
#include "platform/key_linger.h"

#include <algorithm>

namespace platform {

void KeyLinger::Press(int vk, std::int64_t nowMs) {
  if (!Valid(vk)) return;
  Key& key = keys_[static_cast<std::size_t>(vk)];
  if (key.down) {
    const std::int64_t interval = nowMs - key.lastPress;
    if (interval >= kMinRepeatMs && interval <= kMaxRepeatMs) repeatMs_ = interval;
    key.releaseAt = nowMs + (repeatMs_ > 0 ? repeatMs_ * 5 / 2 : kFirstLingerMs);
  } else {
    key.down = true;
    key.releaseAt = nowMs + kFirstLingerMs;
  }
  key.lastPress = nowMs;
  noReleaseBefore_ = std::min(noReleaseBefore_, key.releaseAt);
}

void KeyLinger::Forget(int vk) {
  if (Valid(vk)) keys_[static_cast<std::size_t>(vk)].down = false;
}

void KeyLinger::ForgetAll() {
  for (Key& key : keys_) key.down = false;
}

std::vector<int> KeyLinger::Expire(std::int64_t nowMs) {
  std::vector<int> released;
  if (nowMs < noReleaseBefore_) return released;
  noReleaseBefore_ = std::numeric_limits<std::int64_t>::max();
  for (std::size_t vk = 0; vk < keys_.size(); ++vk) {
    Key& key = keys_[vk];
    if (!key.down) continue;
    if (key.releaseAt <= nowMs) {
      key.down = false;
      released.push_back(static_cast<int>(vk));
    } else {
      noReleaseBefore_ = std::min(noReleaseBefore_, key.releaseAt);
    }
  }
  return released;
}

std::optional<std::int64_t> KeyLinger::NextDeadline() const {
  std::optional<std::int64_t> next;
  for (const Key& key : keys_) {
    if (key.down && (!next || key.releaseAt < *next)) next = key.releaseAt;
  }
  return next;
}

}  // namespace platform
