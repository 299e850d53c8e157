// The virtual backend used by every test: scripted input at virtual times.
#include "platform/virtual/virtual_platform.h"

#include <algorithm>
#include <utility>

#include "platform/virtual_keys.h"

namespace platform {

// Upper and lower case give the same key: 'a' and 'A' both return 0x41. The case survives only
// because TapsFor passes the byte itself along with the key.
int VirtualKeyForChar(unsigned char ch) {
  if (ch >= 'a' && ch <= 'z') return ch - 'a' + 'A';
  if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) return ch;
  switch (ch) {
    case ' ': return VK_SPACE;
    case '\n': case '\r': return VK_RETURN;
    case 0x1B: return VK_ESCAPE;
    case 0x08: return VK_BACK;
    default: return VK_OEM_OTHER;
  }
}

// Not an exact inverse of VirtualKeyForChar: key 0x41 types 'a', never 'A', and keypad key 0x68
// types '8' just as the top-row digit does.
int CharForVirtualKey(int vk) {
  if (vk >= 'A' && vk <= 'Z') return vk - 'A' + 'a';
  if (vk >= '0' && vk <= '9') return vk;
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return '0' + (vk - VK_NUMPAD0);
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\n';
    case VK_ESCAPE: return 0x1B;
    case VK_BACK: return 0x08;
    default: return -1;
  }
}

VirtualPlatform::VirtualPlatform(Coord bufferSize, Coord largestWindow, std::int64_t startSeconds)
    : Platform(bufferSize, largestWindow), startSeconds_(startSeconds) {}

void VirtualPlatform::SetKeyRepeat(int delayMs, int intervalMs) {
  repeatDelayMs_ = std::max(0, delayMs);
  repeatIntervalMs_ = std::max(0, intervalMs);
}

void VirtualPlatform::Schedule(std::int64_t ms, std::function<void()> apply) {
  timed_.push_back({ms, nextOrder_++, std::move(apply)});
}

// With releases reported, the press goes straight to the key state and `atMs` plays no part. With
// presses only, `repeat` is ignored: the linger judges from the key and the time alone what the
// press means.
void VirtualPlatform::PressKey(int vk, int ch, std::int64_t atMs, bool repeat) {
  if (reports_ == KeyReports::WithReleases) {
    if (repeat) {
      Keys().Repeat(vk, ch);
    } else {
      Keys().Press(vk, ch);
    }
    return;
  }
  std::vector<KeyLinger::Change> changes;
  linger_.Press(vk, atMs, changes);
  Apply(changes, vk, ch);
}

void VirtualPlatform::Apply(const std::vector<KeyLinger::Change>& changes, int vk, int ch) {
  using Kind = KeyLinger::Change::Kind;
  for (const KeyLinger::Change& change : changes) {
    // A change may concern a key other than the one just pressed; only the pressed key carries the
    // typed byte.
    const int typed = change.vk == vk ? ch : -1;
    switch (change.kind) {
      case Kind::Press: Keys().Press(change.vk, typed); break;
      case Kind::Repeat: Keys().Repeat(change.vk, typed); break;
      case Kind::Again:
        Keys().Release(change.vk);
        Keys().Press(change.vk, typed);
        break;
      case Kind::TapOver: Keys().EndTap(change.vk); break;
      case Kind::Release: Keys().Release(change.vk); break;
    }
  }
}

void VirtualPlatform::ReleaseKey(int vk) {
  if (reports_ == KeyReports::WithReleases) Keys().Release(vk);
}

void VirtualPlatform::KeyDownAt(std::int64_t ms, int vk) {
  Schedule(ms, [this, vk, ms] {
    // Counted from the scheduled time, not from now_, so a press applied late keeps its rhythm:
    // down at 100 with the default settings repeats at 600, 633, 666.
    if (repeatIntervalMs_ > 0) held_[vk] = ms + repeatDelayMs_;
    PressKey(vk, CharForVirtualKey(vk), ms);
  });
}

void VirtualPlatform::KeyUpAt(std::int64_t ms, int vk) {
  Schedule(ms, [this, vk] {
    held_.erase(vk);
    ReleaseKey(vk);
  });
}

void VirtualPlatform::HoldAt(std::int64_t ms, int vk, std::int64_t durationMs) {
  // Down is scheduled before up, so even a duration of 0 applies them in that order.
  KeyDownAt(ms, vk);
  KeyUpAt(ms + durationMs, vk);
}

void VirtualPlatform::TapAt(std::int64_t ms, int vk) { HoldAt(ms, vk, 0); }

std::vector<std::function<void()>> VirtualPlatform::TapsFor(const std::string& text) {
  std::vector<std::function<void()>> taps;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const int vk = VirtualKeyForChar(byte);
    const int ch = (byte == '\r') ? '\n' : byte;
    taps.push_back([this, vk, ch] {
      // now_ is read when the tap runs, not when the text is scheduled. These taps never enter
      // held_, so typed text does not auto-repeat.
      PressKey(vk, ch, now_);
      ReleaseKey(vk);
    });
  }
  return taps;
}

void VirtualPlatform::TypeAt(std::int64_t ms, const std::string& text) {
  for (auto& tap : TapsFor(text)) Schedule(ms, std::move(tap));
}

void VirtualPlatform::TypeOnWait(const std::string& text) { onWait_.push_back(TapsFor(text)); }

void VirtualPlatform::TapOnWait(int vk) {
  onWait_.push_back({[this, vk] {
    PressKey(vk, CharForVirtualKey(vk), now_);
    ReleaseKey(vk);
  }});
}

void VirtualPlatform::CallAt(std::int64_t ms, std::function<void()> action) {
  Schedule(ms, std::move(action));
}

// The clock can jump past many deadlines at once, so each call picks the single earliest one and
// TakeInput calls again until none is left. A key-up at the same instant as a repeat wins: held
// from 100 to 600, a key with a 500 ms delay does not repeat.
bool VirtualPlatform::ApplyNextDue() {
  const std::optional<std::int64_t> lingerEnd = linger_.NextDeadline();
  auto due = timed_.end();
  for (auto it = timed_.begin(); it != timed_.end(); ++it) {
    if (it->at > now_) continue;
    if (due == timed_.end() || it->at < due->at || (it->at == due->at && it->order < due->order)) {
      due = it;
    }
  }
  auto repeat = held_.end();
  for (auto it = held_.begin(); it != held_.end(); ++it) {
    if (it->second <= now_ && (repeat == held_.end() || it->second < repeat->second)) repeat = it;
  }
  const bool scripted = due != timed_.end();
  const bool repeats = repeat != held_.end();

  if (lingerEnd && *lingerEnd <= now_ && (!scripted || *lingerEnd <= due->at) &&
      (!repeats || *lingerEnd <= repeat->second)) {
    // The linger is given its own deadline instead of now_, so it never hears of a time later than
    // inputs still waiting to be applied.
    Apply(linger_.Expire(*lingerEnd), -1, -1);
    return true;
  }
  if (scripted && (!repeats || due->at <= repeat->second)) {
    // Taken out of the list before it runs, because the action may schedule more events, and
    // growing the vector would invalidate `due`.
    auto apply = std::move(due->apply);
    timed_.erase(due);
    apply();
    return true;
  }
  if (repeats) {
    const int vk = repeat->first;
    const std::int64_t at = repeat->second;
    // Stepping from the due time rather than now_ delivers every missed repeat: a key down at 0
    // and first looked at again at 700 repeats seven times, from 500 to 698.
    repeat->second = at + repeatIntervalMs_;
    PressKey(vk, CharForVirtualKey(vk), at, true);
    return true;
  }
  return false;
}

void VirtualPlatform::TakeInput() {
  // Every event that is due, in time order and then in the order scheduled.
  while (ApplyNextDue()) {
  }
}

std::optional<std::int64_t> VirtualPlatform::NextInputAt() const {
  std::optional<std::int64_t> next;
  for (const Event& event : timed_) {
    if (!next || event.at < *next) next = event.at;
  }
  for (const auto& [vk, at] : held_) {
    if (!next || at < *next) next = at;
  }
  return next;
}

void VirtualPlatform::WaitForInput() {
  // Waiting groups go first and leave the clock where it is; timed events are turned to only when
  // no group remains.
  if (!onWait_.empty()) {
    auto group = std::move(onWait_.front());
    onWait_.erase(onWait_.begin());
    for (auto& apply : group) apply();
    return;
  }
  const std::optional<std::int64_t> next = NextInputAt();
  if (!next) throw ScriptEnded("the program waits for input after the script's last event");
  // The next event may already be overdue, and the clock must not run backwards.
  Advance(std::max(now_, *next));
  TakeInput();
}

void VirtualPlatform::SleepMs(int ms) {
  // Only the clock moves; events that fall due during the sleep are applied by the next TakeInput.
  Advance(now_ + std::max(0, ms));
}

void VirtualPlatform::Advance(std::int64_t to) {
  now_ = to;
  // Reaching the limit exactly is still allowed; one millisecond more throws.
  if (now_ > timeLimit_) throw ScriptEnded("virtual time passed the script's limit");
}

}  // namespace platform
