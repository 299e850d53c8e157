// Emulated key-down for input that reports presses only (a legacy terminal's key bytes).
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace platform {

// A key counts as down for a while after each press: about 150 ms after a first press (a
// tap: ships move a cell per frame, so a longer linger flies a tap across the screen), and
// about 2.5 times the auto-repeat interval once repeats of a held key arrive.
class KeyLinger {
 public:
  static constexpr std::int64_t kFirstLingerMs = 150;
  // Press intervals of one held key inside this range are taken as its auto-repeat.
  static constexpr std::int64_t kMinRepeatMs = 5;
  static constexpr std::int64_t kMaxRepeatMs = 120;

  // A press (or auto-repeat) of `vk` arrived at `nowMs`; the key is down from now on.
  void Press(int vk, std::int64_t nowMs);
  // The key was reported released some other way; it lingers no longer.
  void Forget(int vk);
  // Every key is up at once, without waiting for its linger.
  void ForgetAll();
  // The keys whose linger has run out by `nowMs`, in key order; they are no longer down.
  std::vector<int> Expire(std::int64_t nowMs);
  // When Expire will next release a key, if any is down.
  std::optional<std::int64_t> NextDeadline() const;

 private:
  struct Key {
    bool down = false;
    std::int64_t lastPress = 0;
    std::int64_t releaseAt = 0;
  };
  static bool Valid(int vk) { return vk >= 0 && vk < 256; }

  std::array<Key, 256> keys_{};
  std::int64_t repeatMs_ = 0;  // the auto-repeat interval measured so far, 0 = none yet
  // No key is released before this time (the earliest release, or earlier): Expire, asked
  // every millisecond, looks at the keys only once it has come.
  std::int64_t noReleaseBefore_ = std::numeric_limits<std::int64_t>::max();
};

}  // namespace platform
