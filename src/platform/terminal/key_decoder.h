// Turns the bytes a terminal sends for keys into key presses and releases.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_linger.h"

namespace platform {

struct KeyEvent {
  // Repeat: an auto-repeat of a held key. TapOver: a key of a legacy terminal no longer
  // counts as down, but stays held while its first auto-repeat may come. Interrupt and
  // Suspend stand for Ctrl+C and Ctrl+Z, which the kitty protocol reports as keys instead of
  // letting the terminal raise the signals. FocusLost: the terminal's window lost the
  // keyboard, so keys released from now on are never reported.
  enum class Kind { Press, Repeat, TapOver, Release, Interrupt, Suspend, FocusLost };
  Kind kind = Kind::Press;
  int vk = 0;   // virtual-key code (Press, Release)
  int ch = -1;  // the code-page-437 byte the key typed, or -1 (Press and Repeat only)
  bool operator==(const KeyEvent&) const = default;
};

// A pure decoder: fed bytes with the time they were read, it yields key events. Two modes:
// kitty (the terminal reports press, repeat and release itself) and legacy (only presses
// arrive; KeyLinger tells repeats from presses and says when a key is up).
class KeyDecoder {
 public:
  static constexpr std::int64_t kEscapeTimeoutMs = 50;
  static constexpr std::int64_t kFirstLingerMs = KeyLinger::kFirstLingerMs;

  explicit KeyDecoder(bool kitty) : kitty_(kitty) {}
  bool Kitty() const { return kitty_; }

  // Bytes read from the terminal at `nowMs` (any monotonic millisecond scale). A sequence
  // split across reads is joined with what is still pending.
  void Feed(std::string_view bytes, std::int64_t nowMs);
  // Time passed without input: releases lingering keys and, 50 ms after it arrived, takes
  // a lone ESC as the Escape key.
  void Advance(std::int64_t nowMs);
  // The events decoded so far, oldest first; the decoder forgets them.
  std::vector<KeyEvent> TakeEvents();
  // When Advance will next have something to do, if ever.
  std::optional<std::int64_t> NextDeadline() const;
  // Bytes held back as the start of an unfinished sequence or character; never more than
  // kMaxPendingBytes, whatever is fed: a longer CSI sequence is no key and is dropped.
  std::size_t PendingBytes() const { return pending_.size(); }
  static constexpr std::size_t kMaxPendingBytes = 64;
  // A terminal's control strings (DCS, OSC, APC, PM, SOS: ESC P, ], _, ^, X) are replies
  // and reports, never keys: each is skipped to its terminator (ST, or BEL for OSC), and
  // ends unterminated after this many bytes or a pause of kEscapeTimeoutMs.
  static constexpr std::size_t kMaxStringBytes = 4096;
  // The terminal was asked a query whose answer (DA1, CSI ? ... c) has not come yet: until
  // it comes, or for kReplyWaitMs from `nowMs`, an unfinished sequence from ESC on is held
  // that long for the rest of a slow answer, so its pieces are not taken as Escape and
  // typed characters.
  void ExpectReply(std::int64_t nowMs);
  static constexpr std::int64_t kReplyWaitMs = 2000;

 private:
  void ReleaseExpired(std::int64_t nowMs);
  // The events of the linger's changes; `ch` is what the key pressed now typed.
  void EmitChanges(const std::vector<KeyLinger::Change>& changes, int vk, int ch);
  // Decodes every complete item in pending_ and keeps only the unfinished rest.
  void Parse(std::int64_t nowMs);
  // Decodes one complete item at the front of `s` and returns its length, or 0 when the
  // item is incomplete. Sets `altPrefix` when the item is an ESC that gives the next key Alt.
  std::size_t ParseOne(std::string_view s, std::int64_t nowMs, bool& altPrefix);
  std::size_t ParseCsi(std::string_view s, std::int64_t nowMs);
  // Skips what is left of an overlong CSI sequence at the front of `s`; returns the bytes
  // skipped (all of `s` while the sequence goes on).
  std::size_t SkipOverlong(std::string_view s);
  // Skips what is left of a control string at the front of `s`; returns the bytes skipped.
  std::size_t SkipString(std::string_view s);
  std::size_t ParseSs3(std::string_view s, std::int64_t nowMs);
  std::size_t ParseUtf8(std::string_view s, std::int64_t nowMs);
  void ParsePlainByte(unsigned char b, std::int64_t nowMs);
  void KittyKey(std::string_view params, char final, std::int64_t nowMs);
  // A key whose release the terminal will not report.
  void UntrackedPress(int vk, int ch, std::int64_t nowMs);
  // A key pressed with Alt types nothing.
  void Emit(KeyEvent::Kind kind, int vk = 0, int ch = -1) {
    events_.push_back({kind, vk, alt_ ? -1 : ch});
  }

  bool kitty_;
  std::string pending_;
  std::int64_t pendingSince_ = 0;
  bool alt_ = false;  // the item being decoded followed an ESC at once: Alt was held
  // The rest of an overlong CSI sequence is being skipped: in its parameter bytes (1) or
  // its intermediate bytes (2); 0 when not.
  int skipping_ = 0;
  // A control string is being skipped; how many of its bytes so far, and whether it is an
  // OSC (which BEL ends as well).
  bool inString_ = false;
  std::size_t stringBytes_ = 0;
  bool stringIsOsc_ = false;
  // Until when an answer the terminal owes is waited for; 0 when none is owed.
  std::int64_t replyUntil_ = 0;
  KeyLinger linger_;
  std::vector<KeyEvent> events_;
};

}  // namespace platform
