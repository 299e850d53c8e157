// Key-down and key-held for input that reports presses only (a legacy terminal's key bytes):
// when a key goes up, and which of its presses are auto-repeats, learnt from their timing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

// A press makes a key down for a short tap linger (ships move a cell per frame, so a longer
// one flies a tap across the screen) and held until its first auto-repeat could still
// come: a keyboard sends that 200-700 ms after the press, then repeats every 20-100 ms.
// Held is what the screens' latches and waits for held keys look at, so no auto-repeat is
// ever taken for a new press. The first hold teaches the keyboard's repeat delay and
// interval; after that a key is held only as long as this keyboard's delay, and presses
// that do not come at its time are new presses at once.
//
// A press that comes while the key is held and may be its first repeat is confirmed by the
// next repeat; when none follows, it was a second tap, and becomes a new press then.
// A new press of another key lets go of the keys pressed before it: a person lets go of one
// menu key before pressing the next, and terminals auto-repeat only the last key pressed.
class KeyLinger {
 public:
  static constexpr std::int64_t kFirstLingerMs = 150;
  static constexpr std::int64_t kMinRepeatDelayMs = 200;
  static constexpr std::int64_t kMaxRepeatDelayMs = 700;
  // Press intervals of one held key inside this range are taken as its auto-repeat (a
  // little wider than keyboards go, for the jitter of a busy machine or a remote login).
  static constexpr std::int64_t kMinRepeatMs = 5;
  static constexpr std::int64_t kMaxRepeatMs = 120;
  // How far a first repeat may come from the learnt delay.
  static constexpr std::int64_t kDelaySlackMs = 80;
  // A first repeat this close to the learnt delay needs no confirmation.
  static constexpr std::int64_t kExactDelayMs = 25;
  // A press found to be a second tap only once no repeat followed is down at least this
  // long from then: a few polls of any screen.
  static constexpr std::int64_t kLateTapDownMs = 30;

  struct Change {
    enum class Kind {
      Press,    // a new press
      Repeat,   // an auto-repeat (or what may be one): down and held, no new press
      Again,    // a new press of a key still held: let go and pressed again
      TapOver,  // no longer down; still held while its first repeat may come
      Release,  // up
    };
    int vk;
    Kind kind;
    bool operator==(const Change&) const = default;
  };

  // A press (or auto-repeat) of `vk` arrived at `nowMs`; what it means, and what it ends of
  // other keys, is appended to `changes`.
  void Press(int vk, std::int64_t nowMs, std::vector<Change>& changes);
  // The key was reported released some other way; it lingers no longer.
  void Forget(int vk);
  // Every key is up at once, without waiting for its linger.
  void ForgetAll();
  // What time has changed by `nowMs`, in key order.
  std::vector<Change> Expire(std::int64_t nowMs);
  // When Expire will next have something to do, if ever.
  std::optional<std::int64_t> NextDeadline() const;

  // What has been learnt of the keyboard: the delay before its first repeat, and the
  // interval of its repeats (0 until known).
  std::int64_t RepeatDelayMs() const { return delayMs_; }
  std::int64_t RepeatIntervalMs() const { return intervalMs_; }

 private:
  enum class Phase {
    Up,
    Tapped,     // pressed; waiting for a first repeat that may never come
    Candidate,  // a press came that may be the first repeat; the next repeat confirms it
    Repeating,
  };
  struct Key {
    Phase phase = Phase::Up;
    bool down = false;
    std::int64_t first = 0;      // the new press
    std::int64_t last = 0;       // the latest press or repeat
    std::int64_t downUntil = 0;  // when it stops being down
    std::int64_t heldUntil = 0;  // when it stops being held
  };
  static bool Valid(int vk) { return vk >= 0 && vk < 256; }
  // The key newly pressed at `nowMs`.
  void Start(Key& key, std::int64_t nowMs) const;
  // How long a repeat keeps the key down: 2.5 intervals, or a tap's linger until known.
  std::int64_t RepeatLinger() const;
  // When the key next changes, if it is not up.
  static std::optional<std::int64_t> Deadline(const Key& key);

  std::array<Key, 256> keys_{};
  std::int64_t delayMs_ = 0;
  std::int64_t intervalMs_ = 0;
  std::int64_t candidateDelayMs_ = 0;  // the delay a candidate first repeat would teach
};

}  // namespace platform
