// Key state and character queue.
#include "platform/keyboard.h"

namespace platform {

void Keyboard::Press(int vk, int ch) {
  if (Valid(vk)) {
    keys_[vk].down = true;
    keys_[vk].pressedSinceQuery = true;
  }
  ++pressCount_;
  if (ch >= 0 && ch < 256) PushChar(static_cast<unsigned char>(ch));
}

void Keyboard::PushChar(unsigned char ch) {
  if (chars_.size() < kMaxQueuedChars) chars_.push_back(ch);
}

void Keyboard::Release(int vk) {
  if (Valid(vk)) keys_[vk].down = false;
}

void Keyboard::ReleaseAll() {
  for (KeyState& key : keys_) key.down = false;
}

bool Keyboard::Query(int vk) {
  if (!Valid(vk)) return false;
  KeyState& key = keys_[vk];
  const bool result = key.down || key.pressedSinceQuery;
  key.pressedSinceQuery = false;
  return result;
}

bool Keyboard::IsDown(int vk) const { return Valid(vk) && keys_[vk].down; }

int Keyboard::PopChar() {
  if (chars_.empty()) return -1;
  const int ch = chars_.front();
  chars_.pop_front();
  return ch;
}

}  // namespace platform
