// Key decoding: kitty keyboard reports, legacy CSI/SS3 sequences, plain bytes and UTF-8.
#include "platform/terminal/key_decoder.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/virtual_keys.h"

namespace platform {
namespace {

constexpr unsigned char kEsc = 0x1B;

// Modifier bits of the kitty protocol (the reported value is 1 + these bits).
constexpr int kModShift = 1;
constexpr int kModAlt = 2;
constexpr int kModCtrl = 4;
constexpr int kModSuper = 8;
constexpr int kModCapsLock = 64;
constexpr int kModNumLock = 128;

// The parameters of a CSI sequence: fields split at ';', sub-fields at ':'; an empty or
// missing number reads as -1.
class CsiParams {
 public:
  explicit CsiParams(std::string_view text) {
    fields_.emplace_back(1, -1);
    for (char c : text) {
      if (c == ';') {
        fields_.emplace_back(1, -1);
      } else if (c == ':') {
        fields_.back().push_back(-1);
      } else if (c >= '0' && c <= '9') {
        int& value = fields_.back().back();
        value = std::min(0x10FFFF + 1, std::max(0, value) * 10 + (c - '0'));
      }
    }
  }
  int Get(std::size_t field, std::size_t sub, int fallback) const {
    if (field >= fields_.size() || sub >= fields_[field].size()) return fallback;
    const int value = fields_[field][sub];
    return value < 0 ? fallback : value;
  }

 private:
  std::vector<std::vector<int>> fields_;
};

// The virtual key of a kitty key code, 0 for keys the game has no code for.
int VkForKittyCode(int code) {
  if (code >= 'a' && code <= 'z') return code - 'a' + 'A';
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return code;
  switch (code) {
    case 13: case 57414: return VK_RETURN;  // Enter, keypad Enter
    case 27: return VK_ESCAPE;
    case 127: case 8: return VK_BACK;
    case 9: return VK_TAB;
    case 32: return VK_SPACE;
    case 57417: return VK_NUMPAD0 + 4;  // keypad Left
    case 57418: return VK_NUMPAD0 + 6;  // keypad Right
    case 57419: return VK_NUMPAD0 + 8;  // keypad Up
    case 57420: return VK_NUMPAD0 + 2;  // keypad Down
    case 57421: return VK_NUMPAD0 + 9;  // keypad Page Up
    case 57422: return VK_NUMPAD0 + 3;  // keypad Page Down
    case 57423: return VK_NUMPAD0 + 7;  // keypad Home
    case 57424: return VK_NUMPAD0 + 1;  // keypad End
    case 57425: return VK_NUMPAD0;      // keypad Insert
    case 57427: return VK_NUMPAD0 + 5;  // keypad Begin
    case 57441: case 57447: return VK_SHIFT;
    case 57442: case 57448: return VK_CONTROL;
    default: break;
  }
  if (code >= 57399 && code <= 57408) return VK_NUMPAD0 + (code - 57399);  // keypad digits
  if (code >= 57344 && code <= 63743) return 0;  // other functional keys (private use area)
  if (code > 0x20 && code <= 0x10FFFF) return VK_OEM_OTHER;
  return 0;
}

// The virtual key of a CSI or SS3 sequence's final byte (arrows, keypad 5, F1-F3).
int VkForFinal(char final) {
  switch (final) {
    case 'A': return VK_UP;
    case 'B': return VK_DOWN;
    case 'C': return VK_RIGHT;
    case 'D': return VK_LEFT;
    case 'E': return VK_NUMPAD5;
    case 'P': return VK_F1;
    case 'Q': return VK_F2;
    case 'R': return VK_F3;
    default: return 0;
  }
}

// The keypad key a legacy terminal's sequence stands for when NumLock is off and the keypad
// sends its navigation keys (xterm and VTE: Home, End, Page Up/Down, Insert, and Begin for
// keypad 5), 0 for other sequences. The game has no use for the navigation keys themselves.
// Keypad 8, 4, 6 and 2 send the arrows' own bytes then, and stay arrows.
int VkForKeypadNavigation(char final, int number) {
  if (final == 'H') return VK_NUMPAD7;
  if (final == 'F') return VK_NUMPAD0 + 1;
  if (final != '~') return 0;
  switch (number) {
    case 1: return VK_NUMPAD7;      // Home (Find)
    case 2: return VK_NUMPAD0;      // Insert
    case 4: return VK_NUMPAD0 + 1;  // End (Select)
    case 5: return VK_NUMPAD9;      // Page Up
    case 6: return VK_NUMPAD0 + 3;  // Page Down
    default: return 0;
  }
}

// The byte a key types when the terminal reports no text for it.
int DefaultChar(int vk) {
  switch (vk) {
    case VK_RETURN: return '\n';
    case VK_ESCAPE: return kEsc;
    case VK_BACK: return VK_BACK;
    case VK_TAB: return '\t';
    case VK_SPACE: return ' ';
    default: return -1;
  }
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, std::int64_t nowMs) {
  ReleaseExpired(nowMs);
  if (bytes.empty()) return;
  pending_.append(bytes);
  Parse(nowMs);
  pendingSince_ = nowMs;
}

void KeyDecoder::ExpectReply(std::int64_t nowMs) { replyUntil_ = nowMs + kReplyWaitMs; }

void KeyDecoder::Advance(std::int64_t nowMs) {
  ReleaseExpired(nowMs);
  if (nowMs >= replyUntil_) replyUntil_ = 0;
  if (nowMs - pendingSince_ < kEscapeTimeoutMs) return;
  skipping_ = 0;  // an overlong sequence cut short ends too, and so does a control string
  inString_ = false;
  if (pending_.empty()) return;
  // The rest of an answer still owed may yet come.
  if (replyUntil_ != 0 && static_cast<unsigned char>(pending_[0]) == kEsc) return;
  // Nothing completed the item in time. pending_ holds one unfinished item: a lone ESC is
  // the Escape key itself; ESC with '[' or 'O' is Alt with that key; a longer sequence or
  // a UTF-8 character cut short is dropped.
  if (pending_.size() == 1 && static_cast<unsigned char>(pending_[0]) == kEsc) {
    UntrackedPress(VK_ESCAPE, kEsc, nowMs);
  } else if (pending_.size() == 2 && static_cast<unsigned char>(pending_[0]) == kEsc) {
    alt_ = true;
    ParsePlainByte(static_cast<unsigned char>(pending_[1]), nowMs);
  }
  pending_.clear();
  alt_ = false;
}

std::vector<KeyEvent> KeyDecoder::TakeEvents() {
  std::vector<KeyEvent> events;
  events.swap(events_);
  return events;
}

std::optional<std::int64_t> KeyDecoder::NextDeadline() const {
  std::optional<std::int64_t> next = linger_.NextDeadline();
  if (!pending_.empty() && (!next || pendingSince_ + kEscapeTimeoutMs < *next)) {
    next = pendingSince_ + kEscapeTimeoutMs;
  }
  return next;
}

void KeyDecoder::ReleaseExpired(std::int64_t nowMs) { EmitChanges(linger_.Expire(nowMs), -1, -1); }

void KeyDecoder::EmitChanges(const std::vector<KeyLinger::Change>& changes, int vk, int ch) {
  using Kind = KeyLinger::Change::Kind;
  for (const KeyLinger::Change& change : changes) {
    const int typed = change.vk == vk ? ch : -1;
    switch (change.kind) {
      case Kind::Press: Emit(KeyEvent::Kind::Press, change.vk, typed); break;
      case Kind::Repeat: Emit(KeyEvent::Kind::Repeat, change.vk, typed); break;
      case Kind::Again:
        Emit(KeyEvent::Kind::Release, change.vk);
        Emit(KeyEvent::Kind::Press, change.vk, typed);
        break;
      case Kind::TapOver: Emit(KeyEvent::Kind::TapOver, change.vk); break;
      case Kind::Release: Emit(KeyEvent::Kind::Release, change.vk); break;
    }
  }
}

void KeyDecoder::Parse(std::int64_t nowMs) {
  // One pass from the front, one erase at the end: a large paste decodes in linear time.
  const std::string_view all(pending_);
  std::size_t at = 0;
  if (skipping_ != 0) at = SkipOverlong(all);
  while (at < all.size()) {
    if (inString_) {
      at += SkipString(all.substr(at));
      if (inString_) break;  // the rest is still to come, or an ESC waits for its next byte
      continue;
    }
    bool altPrefix = false;
    const std::size_t n = ParseOne(all.substr(at), nowMs, altPrefix);
    if (n == 0) break;
    at += n;
    alt_ = altPrefix;
  }
  pending_.erase(0, at);
}

std::size_t KeyDecoder::ParseOne(std::string_view s, std::int64_t nowMs, bool& altPrefix) {
  const auto b = static_cast<unsigned char>(s[0]);
  if (b == kEsc) {
    if (s.size() < 2) return 0;
    if (s[1] == '[') return ParseCsi(s, nowMs);
    if (s[1] == 'O') return ParseSs3(s, nowMs);
    if (s[1] == 'P' || s[1] == ']' || s[1] == '_' || s[1] == '^' || s[1] == 'X') {
      inString_ = true;
      stringBytes_ = 0;
      stringIsOsc_ = s[1] == ']';
      return 2;
    }
    // ESC followed at once by another byte is how a legacy terminal sends Alt with a key.
    altPrefix = true;
    return 1;
  }
  if (b >= 0x80) return ParseUtf8(s, nowMs);
  ParsePlainByte(b, nowMs);
  return 1;
}

std::size_t KeyDecoder::ParseCsi(std::string_view s, std::int64_t nowMs) {
  std::size_t i = 2;
  while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
  const std::size_t paramsEnd = i;
  while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F) ++i;
  if (i >= s.size()) {
    if (s.size() <= kMaxPendingBytes) return 0;
    // Too long for a key: skipped to its end, which is yet to come.
    skipping_ = i > paramsEnd ? 2 : 1;
    return s.size();
  }
  const char final = s[i];
  if (final < 0x40 || final > 0x7E) return i;  // broken sequence: drop it, keep the byte
  // Whether it arrived in one read or in many, a sequence this long is no key.
  if (i > kMaxPendingBytes) return i + 1;
  const std::string_view params = s.substr(2, paramsEnd - 2);
  // Replies to queries (private markers) and sequences with intermediates are no keys.
  const bool privateMarker = !params.empty() && params[0] >= '<' && params[0] <= '?';
  if (params.empty() && final == 'O') {  // focus out (focus reporting); focus in is ignored
    linger_.ForgetAll();
    Emit(KeyEvent::Kind::FocusLost);
    return i + 1;
  }
  if (privateMarker && params[0] == '?' && final == 'c') replyUntil_ = 0;  // DA1's answer
  if (!privateMarker && paramsEnd == i) KittyKey(params, final, nowMs);
  return i + 1;
}

std::size_t KeyDecoder::SkipOverlong(std::string_view s) {
  std::size_t i = 0;
  if (skipping_ == 1) {
    while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
    if (i < s.size()) skipping_ = 2;
  }
  while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F) ++i;
  if (i >= s.size()) return i;
  skipping_ = 0;
  // The final byte ends the sequence; any other byte broke it off and is decoded itself.
  return s[i] >= 0x40 && s[i] <= 0x7E ? i + 1 : i;
}

std::size_t KeyDecoder::SkipString(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b == kEsc) {
      if (i + 1 >= s.size()) return i;  // ST's second byte is yet to come
      inString_ = false;
      // ESC \ is the terminator; an ESC before anything else ends the string and begins
      // a sequence of its own.
      return s[i + 1] == '\\' ? i + 2 : i;
    }
    if ((b == 0x07 && stringIsOsc_) || ++stringBytes_ > kMaxStringBytes) {
      inString_ = false;
      return b == 0x07 ? i + 1 : i;
    }
  }
  return s.size();
}

std::size_t KeyDecoder::ParseSs3(std::string_view s, std::int64_t nowMs) {
  if (s.size() < 3) return 0;
  const char c = s[2];
  int vk = VkForFinal(c);
  int ch = -1;
  if (c >= 'p' && c <= 'y') {  // application-mode keypad digits
    vk = VK_NUMPAD0 + (c - 'p');
    ch = '0' + (c - 'p');
  } else if (c == 'M') {  // keypad Enter
    vk = VK_RETURN;
    ch = '\n';
  } else if (vk == 0) {
    vk = VkForKeypadNavigation(c, -1);
  }
  if (vk != 0) UntrackedPress(vk, ch, nowMs);
  return 3;
}

std::size_t KeyDecoder::ParseUtf8(std::string_view s, std::int64_t nowMs) {
  const auto lead = static_cast<unsigned char>(s[0]);
  std::size_t length = 0;
  char32_t cp = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07;
  } else {
    return 1;  // not a lead byte
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= s.size()) return 0;
    const auto cont = static_cast<unsigned char>(s[i]);
    if ((cont & 0xC0) != 0x80) return 1;
    cp = (cp << 6) | (cont & 0x3F);
  }
  UntrackedPress(VK_OEM_OTHER, TypedByteOf(cp), nowMs);
  return length;
}

void KeyDecoder::ParsePlainByte(unsigned char b, std::int64_t nowMs) {
  switch (b) {
    case '\r': case '\n': UntrackedPress(VK_RETURN, '\n', nowMs); return;
    case 0x7F: case 0x08: UntrackedPress(VK_BACK, VK_BACK, nowMs); return;
    case '\t': UntrackedPress(VK_TAB, '\t', nowMs); return;
    case 0x03: Emit(KeyEvent::Kind::Interrupt); return;
    case 0x1A: Emit(KeyEvent::Kind::Suspend); return;
    case ' ': UntrackedPress(VK_SPACE, ' ', nowMs); return;
    default: break;
  }
  if (b < 0x20) return;  // other control bytes are no keys of the game
  int vk = VK_OEM_OTHER;
  if (b >= 'a' && b <= 'z') vk = b - 'a' + 'A';
  if ((b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9')) vk = b;
  UntrackedPress(vk, b, nowMs);
  // xterm and VTE send the keypad's digits as plain digits when NumLock is on, even in
  // application keypad mode: a digit presses the keypad key too. The character is queued
  // once, so typed text is unchanged.
  if (!kitty_ && b >= '0' && b <= '9') UntrackedPress(VK_NUMPAD0 + (b - '0'), -1, nowMs);
}

void KeyDecoder::KittyKey(std::string_view text, char final, std::int64_t nowMs) {
  const CsiParams params(text);
  int vk = 0;
  int code = -1;
  if (final == 'u') {
    code = params.Get(0, 0, -1);
    vk = VkForKittyCode(code);
  } else if (final == '~') {
    const int number = params.Get(0, 0, -1);
    if (number >= 11 && number <= 13) vk = VK_F1 + (number - 11);
  } else {
    vk = VkForFinal(final);
  }
  // A kitty terminal reports the keypad's keys by codes of their own.
  if (vk == 0 && !kitty_) vk = VkForKeypadNavigation(final, params.Get(0, 0, -1));
  if (vk == 0) return;
  const int mods = (params.Get(1, 0, 1) - 1) & ~(kModCapsLock | kModNumLock);
  const int event = params.Get(1, 1, 1);
  if (event == 3) {
    linger_.Forget(vk);
    Emit(KeyEvent::Kind::Release, vk);
    return;
  }
  if ((mods & kModCtrl) != 0 && (mods & (kModAlt | kModSuper)) == 0) {
    if (code == 'c') return Emit(KeyEvent::Kind::Interrupt);
    if (code == 'z') return Emit(KeyEvent::Kind::Suspend);
  }
  int ch = -1;
  const int typed = params.Get(2, 0, -1);
  if (typed > 0) {
    ch = TypedByteOf(static_cast<char32_t>(typed));
  } else if ((mods & (kModCtrl | kModAlt | kModSuper)) == 0) {
    ch = DefaultChar(vk);
    if (ch < 0 && code >= 57399 && code <= 57408) {
      ch = '0' + (code - 57399);  // a keypad digit reported without its text
    } else if (ch < 0 && final == 'u' && vk != VK_SHIFT && vk != VK_CONTROL) {
      const int shifted = params.Get(0, 1, -1);
      const int base = ((mods & kModShift) != 0 && shifted > 0) ? shifted : code;
      if (base < 57344 || base > 63743) ch = TypedByteOf(static_cast<char32_t>(base));
    }
  }
  if (kitty_) {
    Emit(event == 2 ? KeyEvent::Kind::Repeat : KeyEvent::Kind::Press, vk, ch);
  } else {
    UntrackedPress(vk, ch, nowMs);
  }
}

void KeyDecoder::UntrackedPress(int vk, int ch, std::int64_t nowMs) {
  if (kitty_) {
    // The terminal reports releases of keys, not of text it sends as plain bytes: a tap.
    Emit(KeyEvent::Kind::Press, vk, ch);
    Emit(KeyEvent::Kind::Release, vk);
    return;
  }
  std::vector<KeyLinger::Change> changes;
  linger_.Press(vk, nowMs, changes);
  EmitChanges(changes, vk, ch);
}

}  // namespace platform
