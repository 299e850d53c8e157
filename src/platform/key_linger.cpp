// Key-down and key-held after presses: taps, first repeats told from second taps, repeats.
#include "platform/key_linger.h"

#include <algorithm>

namespace platform {

using Kind = KeyLinger::Change::Kind;

void KeyLinger::Start(Key& key, std::int64_t nowMs) const {
  key.phase = Phase::Tapped;
  key.down = true;
  key.first = nowMs;
  key.last = nowMs;
  key.downUntil = nowMs + kFirstLingerMs;
  key.heldUntil = nowMs + (delayMs_ > 0 ? delayMs_ : kMaxRepeatDelayMs) + kDelaySlackMs;
}

std::int64_t KeyLinger::RepeatLinger() const {
  return intervalMs_ > 0 ? intervalMs_ * 5 / 2 : kFirstLingerMs;
}

void KeyLinger::Press(int vk, std::int64_t nowMs, std::vector<Change>& changes) {
  if (!Valid(vk)) return;
  for (Change& change : Expire(nowMs)) changes.push_back(change);
  Key& key = keys_[static_cast<std::size_t>(vk)];
  Kind kind = Kind::Press;
  switch (key.phase) {
    case Phase::Up:
      Start(key, nowMs);
      break;
    case Phase::Tapped: {
      const std::int64_t delay = nowMs - key.first;
      const bool possible = delayMs_ > 0 ? delay >= delayMs_ - kDelaySlackMs
                                         : delay >= kMinRepeatDelayMs;
      if (!possible) {
        Start(key, nowMs);
        kind = Kind::Again;
        break;
      }
      kind = Kind::Repeat;
      key.down = true;
      key.last = nowMs;
      key.downUntil = nowMs + RepeatLinger();
      if (delayMs_ > 0 && delay >= delayMs_ - kExactDelayMs && delay <= delayMs_ + kExactDelayMs) {
        key.phase = Phase::Repeating;
        key.heldUntil = key.downUntil;
      } else {
        key.phase = Phase::Candidate;
        candidateDelayMs_ = delay;
        key.heldUntil = std::max(key.downUntil, nowMs + kMaxRepeatMs);
      }
      break;
    }
    case Phase::Candidate:
    case Phase::Repeating: {
      const std::int64_t interval = nowMs - key.last;
      if (interval > kMaxRepeatMs) {
        Start(key, nowMs);
        kind = Kind::Again;
        break;
      }
      kind = Kind::Repeat;
      if (interval >= kMinRepeatMs) {
        intervalMs_ = interval;
        if (key.phase == Phase::Candidate) delayMs_ = candidateDelayMs_;
      }
      key.phase = Phase::Repeating;
      key.down = true;
      key.last = nowMs;
      key.downUntil = nowMs + RepeatLinger();
      key.heldUntil = key.downUntil;
      break;
    }
  }
  if (kind != Kind::Repeat) {
    // A new press of another key: the keys pressed before it are taken as let go (a person
    // lets go of one menu key before pressing the next, and a terminal auto-repeats only
    // the key pressed last anyway), so that a screen's latch, held by them, opens for it.
    for (std::size_t other = 0; other < keys_.size(); ++other) {
      Key& k = keys_[other];
      if (static_cast<int>(other) == vk || k.phase == Phase::Up || k.last == nowMs) continue;
      k = Key{};
      changes.push_back({static_cast<int>(other), Kind::Release});
      kind = Kind::Again;
    }
  }
  changes.push_back({vk, kind});
}

void KeyLinger::Forget(int vk) {
  if (Valid(vk)) keys_[static_cast<std::size_t>(vk)] = Key{};
}

void KeyLinger::ForgetAll() { keys_.fill(Key{}); }

std::optional<std::int64_t> KeyLinger::Deadline(const Key& key) {
  if (key.phase == Phase::Up) return std::nullopt;
  if (key.down && key.downUntil < key.heldUntil) return key.downUntil;
  return key.heldUntil;
}

std::vector<KeyLinger::Change> KeyLinger::Expire(std::int64_t nowMs) {
  std::vector<Change> changes;
  for (std::size_t vk = 0; vk < keys_.size(); ++vk) {
    Key& key = keys_[vk];
    const int code = static_cast<int>(vk);
    for (auto deadline = Deadline(key); deadline && *deadline <= nowMs; deadline = Deadline(key)) {
      if (key.down && key.downUntil < key.heldUntil) {
        key.down = false;
        changes.push_back({code, Kind::TapOver});
      } else if (key.phase == Phase::Candidate) {
        // No repeat followed: the press was a second tap, made at `last`. It stays down a
        // little while, so that a screen polling its latch sees it pressed after the latch opens.
        Start(key, key.last);
        key.downUntil = std::max(key.downUntil, nowMs + kLateTapDownMs);
        changes.push_back({code, Kind::Again});
      } else {
        key = Key{};
        changes.push_back({code, Kind::Release});
      }
    }
  }
  return changes;
}

std::optional<std::int64_t> KeyLinger::NextDeadline() const {
  std::optional<std::int64_t> next;
  for (const Key& key : keys_) {
    const auto deadline = Deadline(key);
    if (deadline && (!next || *deadline < *next)) next = deadline;
  }
  return next;
}

}  // namespace platform
