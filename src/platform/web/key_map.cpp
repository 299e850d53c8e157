// The browser key table: KeyboardEvent codes to virtual keys, key names to typed bytes.
#include "platform/web/key_map.h"

#include <algorithm>
#include <array>

#include "platform/cp437.h"
#include "platform/virtual_keys.h"

namespace platform {
namespace {

struct NamedCode {
  std::string_view code;
  int vk;
};

constexpr std::array<NamedCode, 17> kNamedCodes = {{
    {"ArrowUp", VK_UP},
    {"ArrowDown", VK_DOWN},
    {"ArrowLeft", VK_LEFT},
    {"ArrowRight", VK_RIGHT},
    {"Space", VK_SPACE},
    {"Enter", VK_RETURN},
    {"NumpadEnter", VK_RETURN},
    {"Escape", VK_ESCAPE},
    {"Backspace", VK_BACK},
    {"Tab", VK_TAB},
    {"ShiftLeft", VK_SHIFT},
    {"ShiftRight", VK_SHIFT},
    {"ControlLeft", VK_CONTROL},
    {"ControlRight", VK_CONTROL},
    {"F1", VK_F1},
    {"F2", VK_F2},
    {"F3", VK_F3},
}};

// The one digit or letter that ends `code` after `prefix` ("Key" + "A", "Numpad" + "8").
int SuffixChar(std::string_view code, std::string_view prefix) {
  if (code.size() != prefix.size() + 1 || !code.starts_with(prefix)) return -1;
  return static_cast<unsigned char>(code.back());
}

// Decodes `text` as exactly one UTF-8 character; 0 when it is empty, longer or malformed.
char32_t SingleCharacter(std::string_view text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    length = 1;
    cp = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    cp = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() != length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (next & 0x3F);
  }
  return cp;
}

}  // namespace

int VirtualKeyForCode(std::string_view code) {
  if (const int c = SuffixChar(code, "Key"); c >= 'A' && c <= 'Z') return c;
  if (const int c = SuffixChar(code, "Digit"); c >= '0' && c <= '9') return c;
  if (const int c = SuffixChar(code, "Numpad"); c >= '0' && c <= '9') {
    return VK_NUMPAD0 + (c - '0');
  }
  for (const NamedCode& named : kNamedCodes) {
    if (named.code == code) return named.vk;
  }
  return 0;
}

int TypedByte(std::string_view key, BrowserModifiers modifiers) {
  // Ctrl or Meta with a key is a shortcut; Ctrl together with Alt is AltGr on many
  // layouts, which types the character the key reports.
  if (modifiers.meta || (modifiers.ctrl && !modifiers.alt)) return -1;
  if (key == "Enter") return '\n';
  if (key == "Escape") return 0x1B;
  if (key == "Backspace") return VK_BACK;
  if (key == "Tab") return '\t';
  return TypedByteOf(SingleCharacter(key));
}

void BrowserKeys::KeyDown(std::string_view code, std::string_view key,
                          BrowserModifiers modifiers) {
  const int ch = TypedByte(key, modifiers);
  int vk = VirtualKeyForCode(code);
  if (vk == 0 && ch >= 0) vk = VK_OEM_OTHER;
  if (vk == 0) return;
  const bool known = std::any_of(held_.begin(), held_.end(),
                                 [code](const auto& held) { return held.first == code; });
  if (!known) held_.emplace_back(std::string(code), vk);
  keys_.Press(vk, ch);
}

void BrowserKeys::KeyUp(std::string_view code) {
  const auto it = std::find_if(held_.begin(), held_.end(),
                               [code](const auto& held) { return held.first == code; });
  // A key pressed before the page had focus is released by its code alone.
  const int vk = it != held_.end() ? it->second : VirtualKeyForCode(code);
  if (it != held_.end()) held_.erase(it);
  if (vk != 0 && !VirtualKeyHeld(vk)) keys_.Release(vk);
}

void BrowserKeys::ReleaseAll() {
  held_.clear();
  keys_.ReleaseAll();
}

bool BrowserKeys::VirtualKeyHeld(int vk) const {
  return std::any_of(held_.begin(), held_.end(),
                     [vk](const auto& held) { return held.second == vk; });
}

}  // namespace platform
