// Console input records turned into the shared key state and character queue.
#include "platform/win32/console_input.h"

#include "platform/cp437.h"
#include "platform/virtual_keys.h"

namespace platform {
namespace {

// Windows codes of the keys that the keypad sends with NumLock off.
constexpr int kVkClear = 0x0C;
constexpr int kVkPageUp = 0x21;
constexpr int kVkPageDown = 0x22;
constexpr int kVkEnd = 0x23;
constexpr int kVkHome = 0x24;
constexpr int kVkInsert = 0x2D;

// The keypad digit a NumLock-off keypad key stands for, or -1.
int KeypadDigitOf(int vk) {
  switch (vk) {
    case kVkInsert:
      return 0;
    case kVkEnd:
      return 1;
    case VK_DOWN:
      return 2;
    case kVkPageDown:
      return 3;
    case VK_LEFT:
      return 4;
    case kVkClear:
      return 5;
    case VK_RIGHT:
      return 6;
    case kVkHome:
      return 7;
    case VK_UP:
      return 8;
    case kVkPageUp:
      return 9;
    default:
      return -1;
  }
}

// The byte a key record types into the character queue, or -1.
int TypedByte(int vk, char16_t ch) {
  switch (vk) {
    case VK_RETURN:
      return '\n';
    case VK_ESCAPE:
      return 0x1B;  // some consoles report Esc without its character
    case VK_BACK:
      return VK_BACK;
    default:
      break;
  }
  if (ch == u'\t') return '\t';
  return TypedByteOf(ch);  // Ctrl combinations type nothing here
}

}  // namespace

void ConsoleInput::Apply(const ConsoleInputEvent& event, Keyboard& keys) {
  if (event.kind == ConsoleInputEvent::Kind::Focus) {
    // Releases typed in another window never reach this console.
    if (!event.focused) keys.ReleaseAll();
    return;
  }
  if (event.kind != ConsoleInputEvent::Kind::Key) return;
  if (event.enhanced) consoleMarksEnhanced_ = true;

  int vk = event.vk;
  if (consoleMarksEnhanced_ && !event.enhanced) {
    if (const int digit = KeypadDigitOf(vk); digit >= 0) vk = VK_NUMPAD0 + digit;
  }
  if (!event.keyDown) {
    keys.Release(vk);
    return;
  }
  const int typed = TypedByte(event.vk, event.ch);
  for (int i = 0; i < (event.repeatCount < 1 ? 1 : event.repeatCount); ++i) keys.Press(vk, typed);
}

}  // namespace platform
