// Console input records turned into the shared key state and character queue.
#pragma once

#include "platform/keyboard.h"

namespace platform {

// The fields of one console input record that the game needs; the win32 backend fills
// it from the record it reads, tests fill it by hand.
struct ConsoleInputEvent {
  enum class Kind { Key, Focus, Other };
  Kind kind = Kind::Other;
  // Key records.
  bool keyDown = false;
  int repeatCount = 1;  // a key-down record may stand for several presses
  int vk = 0;
  char16_t ch = 0;        // the UTF-16 unit the key types, 0 for none
  bool enhanced = false;  // a key of the separate block (arrows, Home ...), not the keypad
  // Focus records: the console window gained (true) or lost the keyboard focus.
  bool focused = false;
};

// Applies records in the order they were read. The keypad's keys with NumLock off arrive
// as arrows, Home, Page Up ... without the enhanced flag; they are given the keypad's own
// codes, so keypad 8 fires whatever the NumLock state. A console that never sets the
// enhanced flag (wine's terminal console) has no keypad to tell apart: its arrows stay
// arrows until a record shows that the flag is in use.
class ConsoleInput {
 public:
  void Apply(const ConsoleInputEvent& event, Keyboard& keys);

 private:
  bool consoleMarksEnhanced_ = false;
};

}  // namespace platform
