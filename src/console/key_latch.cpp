// The key latch.
#include "console/key_latch.h"

#include "platform/system.h"

void ReleaseLatchWhenUp(bool& latch, std::initializer_list<int> keys) {
  // Every key is polled, none is skipped: a poll also takes the key's release since the last.
  bool held = false;
  for (const int vk : keys) held = platform::KeyHeld(vk) || held;
  if (!held) latch = false;
}
