// Browser key events (KeyboardEvent.code and .key) turned into virtual keys and typed bytes.
// Plain C++ without browser headers, so it is built and tested natively too.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/keyboard.h"

namespace platform {

// The modifier flags of a KeyboardEvent.
struct BrowserModifiers {
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
};

// The virtual key of a KeyboardEvent.code ("KeyA", "ArrowUp", "Numpad8" ...), 0 for a key
// the game has no code for. The numpad is told by its codes, whatever NumLock says.
int VirtualKeyForCode(std::string_view code);

// The code-page-437 byte a key press types, from KeyboardEvent.key: one printable
// character, or Enter, Escape, Backspace and Tab as the console types them; -1 when the
// press types nothing (named keys, shortcuts with Ctrl or Meta, characters the code page
// lacks).
int TypedByte(std::string_view key, BrowserModifiers modifiers);

// Applies browser key events to the game's key state. Several physical keys may share a
// virtual key (Enter and the numpad's Enter, both Shift keys): the virtual key stays down
// until the last of them is released.
class BrowserKeys {
 public:
  explicit BrowserKeys(Keyboard& keys) : keys_(keys) {}

  // keydown, auto-repeats included: a press of the key, and its typed byte queued.
  void KeyDown(std::string_view code, std::string_view key, BrowserModifiers modifiers);
  // keyup.
  void KeyUp(std::string_view code);
  // The page lost focus or was hidden: the key-up events of held keys will never arrive.
  void ReleaseAll();

 private:
  bool VirtualKeyHeld(int vk) const;

  Keyboard& keys_;
  std::vector<std::pair<std::string, int>> held_;  // code, virtual key
};

}  // namespace platform
