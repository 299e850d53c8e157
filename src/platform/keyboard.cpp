// Key state and character queue.
#include "platform/keyboard.h"

namespace platform {

// Turns key events into per-key flags, counters and a character queue that readers poll. Press and
// Repeat share Down, but only Press adds to the press counts. The watcher is called last, once the
// state has changed.
void Keyboard::Press(int vk, int ch) {
  if (Valid(vk)) ++keys_[vk].presses;
  ++pressCount_;
  Down(vk, ch);
  if (watcher_ != nullptr) watcher_->Pressed(vk, ch);
}

void Keyboard::Repeat(int vk, int ch) {
  Down(vk, ch);
  if (watcher_ != nullptr) watcher_->Repeated(vk, ch);
}

void Keyboard::Down(int vk, int ch) {
  if (Valid(vk)) {
    keys_[vk].down = true;
    keys_[vk].held = true;
    keys_[vk].pressedSinceQuery = true;
  }
  // A key code out of range still counts as an event and can queue its character.
  ++eventCount_;
  if (ch >= 0 && ch < 256) PushChar(static_cast<unsigned char>(ch));
}

void Keyboard::EndTap(int vk) {
  if (!Valid(vk)) return;
  keys_[vk].down = false;
  if (watcher_ != nullptr) watcher_->TapEnded(vk);
}

void Keyboard::PushChar(unsigned char ch) {
  // A full queue drops the new character and keeps the older ones.
  if (chars_.size() < kMaxQueuedChars) chars_.push_back(ch);
}

void Keyboard::Release(int vk) {
  if (!Valid(vk)) return;
  KeyState& key = keys_[vk];
  key.letGo = true;
  key.down = false;
  key.held = false;
  ++eventCount_;
  if (watcher_ != nullptr) watcher_->Released(vk);
}

void Keyboard::ReleaseAll() {
  for (int vk = 0; vk < 256; ++vk) {
    if (IsHeld(vk)) Release(vk);
  }
}

bool Keyboard::Query(int vk) {
  if (!Valid(vk)) return false;
  KeyState& key = keys_[vk];
  // A tap that began and ended between two queries still reads as pressed once.
  const bool result = key.down || key.pressedSinceQuery;
  key.pressedSinceQuery = false;
  return result;
}

bool Keyboard::IsDown(int vk) const { return Valid(vk) && keys_[vk].down; }

// A key down is always held too: Down sets both, EndTap clears only the first.
bool Keyboard::IsHeld(int vk) const { return Valid(vk) && keys_[vk].held; }

bool Keyboard::PollHeld(int vk) {
  if (!Valid(vk)) return false;
  KeyState& key = keys_[vk];
  // A key let go and pressed again since the last poll reads as not held once, so the poller
  // notices the gap.
  const bool result = key.held && !key.letGo;
  key.letGo = false;
  return result;
}

int Keyboard::PopChar() {
  if (chars_.empty()) return -1;
  const int ch = chars_.front();
  chars_.pop_front();
  return ch;
}

}  // namespace platform
