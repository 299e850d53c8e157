// Key state with asynchronous-query semantics, and the console's character queue.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>

namespace platform {

// Told of every change made to the key state from outside the game: a recording notes them.
class KeyWatcher {
 public:
  virtual void Pressed(int vk, int ch) = 0;
  virtual void Repeated(int vk, int ch) = 0;
  virtual void TapEnded(int vk) = 0;
  virtual void Released(int vk) = 0;

 protected:
  ~KeyWatcher() = default;
};

class Keyboard {
 public:
  // The character queue holds at most this many bytes, as a console's keyboard buffer is
  // bounded: once it is full, further characters are dropped (the newest, so what was
  // typed first stays in order) until a reader takes some. Nothing reads the queue during
  // play, so a large paste there would otherwise pile up without end. Every prompt of the
  // game reads far less than this.
  static constexpr std::size_t kMaxQueuedChars = 4096;

  // A key went down. `ch` is the byte it typed, or -1 for none; a typed byte is appended
  // to the character queue.
  void Press(int vk, int ch = -1);
  // An auto-repeat of a held key: down, and its byte typed, but no new press.
  void Repeat(int vk, int ch = -1);
  // Without key releases: the key no longer counts as down, but is held while its first
  // auto-repeat may still come.
  void EndTap(int vk);
  void Release(int vk);
  void ReleaseAll();

  // Down now, or pressed since the previous query of this key; clears the latter.
  bool Query(int vk);
  bool IsDown(int vk) const;
  // Down, or held while an auto-repeat may still come.
  bool IsHeld(int vk) const;
  // For latches: held now and not let go since the previous poll of this key; clears the
  // latter. A key released and pressed again between two polls reads as let go once.
  bool PollHeld(int vk);

  // Queues `ch` unless the queue is full.
  void PushChar(unsigned char ch);
  bool CharWaiting() const { return !chars_.empty(); }
  // The next queued byte, or -1 when the queue is empty.
  int PopChar();
  void FlushChars() { chars_.clear(); }

  // Number of key presses seen so far (auto-repeats are none); waits for "any key"
  // compare it.
  std::uint64_t PressCount() const { return pressCount_; }
  // Presses of `vk` so far.
  std::uint64_t PressesOf(int vk) const { return Valid(vk) ? keys_[vk].presses : 0; }
  // Counts every press, repeat and release: what changes while keys are held.
  std::uint64_t EventCount() const { return eventCount_; }

  // Every later Press, Repeat, EndTap and Release (also each of ReleaseAll's) is told to
  // `watcher` as well (nullptr: to none).
  void Watch(KeyWatcher* watcher) { watcher_ = watcher; }

 private:
  struct KeyState {
    bool down = false;
    bool held = false;
    bool pressedSinceQuery = false;
    bool letGo = false;
    std::uint64_t presses = 0;
  };
  static bool Valid(int vk) { return vk >= 0 && vk < 256; }
  // What a press and a repeat both do.
  void Down(int vk, int ch);

  std::array<KeyState, 256> keys_{};
  std::deque<unsigned char> chars_;
  std::uint64_t pressCount_ = 0;
  std::uint64_t eventCount_ = 0;
  KeyWatcher* watcher_ = nullptr;
};

}  // namespace platform
