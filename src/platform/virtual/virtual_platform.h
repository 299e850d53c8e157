// The virtual backend: the console model alone, scripted input and a virtual clock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/key_linger.h"
#include "platform/platform.h"

namespace platform {

// Thrown when the program waits for input that the script will never deliver, or when
// virtual time passes the script's limit: a test's way of ending a program that would
// otherwise wait forever.
class ScriptEnded : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RecordingSound : public Sound {
 public:
  void PlayLoop(const std::string& path) override { calls.push_back("play " + path); }
  void Stop() override { calls.push_back("stop"); }
  std::vector<std::string> calls;
};

// How scripted keys reach the key state.
enum class KeyReports {
  // Press, auto-repeat and release, as the kitty keyboard protocol, a Windows console and a
  // browser report them.
  WithReleases,
  // A press and its auto-repeats only, as a legacy terminal sends a key's bytes: the key
  // counts as down for the linger after its last press, whenever it was really released.
  PressesOnly,
};

class VirtualPlatform : public Platform {
 public:
  static constexpr int kRepeatDelayMs = 500;
  static constexpr int kRepeatIntervalMs = 33;

  explicit VirtualPlatform(Coord bufferSize = {80, 40}, Coord largestWindow = {80, 40},
                           std::int64_t startSeconds = 1'000'000);

  // How the keys of the script are reported; set before the script runs.
  void SetKeyReports(KeyReports reports) { reports_ = reports; }
  // Auto-repeat of a held key: the first repeat `delayMs` after the press, then one every
  // `intervalMs`; an interval of 0 turns repeats off.
  void SetKeyRepeat(int delayMs, int intervalMs);

  // Timed events, at milliseconds of virtual time since the platform was made. A key held
  // from KeyDownAt to KeyUpAt types its character on the press and on each auto-repeat.
  void KeyDownAt(std::int64_t ms, int vk);
  void KeyUpAt(std::int64_t ms, int vk);
  void HoldAt(std::int64_t ms, int vk, std::int64_t durationMs);  // down, then up
  void TapAt(std::int64_t ms, int vk);               // down and up at the same instant
  void TypeAt(std::int64_t ms, const std::string& text);  // each byte tapped, '\n' = Enter
  // Events delivered when the program next blocks waiting for input (pause, line input),
  // one group per wait, in the order given.
  void TypeOnWait(const std::string& text);
  void TapOnWait(int vk);
  // Runs `action` (for example a check of the screen) at the given virtual time.
  void CallAt(std::int64_t ms, std::function<void()> action);

  // Virtual time after which the program is stopped with ScriptEnded.
  void SetTimeLimit(std::int64_t ms) { timeLimit_ = ms; }
  std::int64_t Now() const { return now_; }
  std::uint64_t Presentations() const { return presentations_; }
  RecordingSound& Recorder() { return sound_; }

  Sound& Audio() override { return sound_; }
  void TakeInput() override;
  void WaitForInput() override;
  void Present() override { ++presentations_; }
  std::int64_t Milliseconds() override { return now_; }
  std::int64_t Seconds() override { return startSeconds_ + now_ / 1000; }
  void SleepMs(int ms) override;

 private:
  struct Event {
    std::int64_t at;
    std::uint64_t order;
    std::function<void()> apply;
  };
  void Schedule(std::int64_t ms, std::function<void()> apply);
  std::vector<std::function<void()>> TapsFor(const std::string& text);
  // A press (or, with `repeat`, an auto-repeat) reported at `atMs`, and a release as the
  // reports allow it.
  void PressKey(int vk, int ch, std::int64_t atMs, bool repeat = false);
  // What the linger says, applied to the key state; `ch` is what `vk` typed now.
  void Apply(const std::vector<KeyLinger::Change>& changes, int vk, int ch);
  void ReleaseKey(int vk);
  // Applies the earliest input due by now: a linger running out, a scripted event, an
  // auto-repeat, in that order at equal times. False when nothing is due.
  bool ApplyNextDue();
  // The earliest time at which an input event (not a linger's end) is due, if any.
  std::optional<std::int64_t> NextInputAt() const;
  void Advance(std::int64_t to);

  RecordingSound sound_;
  std::int64_t startSeconds_;
  std::int64_t now_ = 0;
  std::int64_t timeLimit_ = 24LL * 3600 * 1000;
  std::uint64_t presentations_ = 0;
  std::uint64_t nextOrder_ = 0;
  std::vector<Event> timed_;
  std::vector<std::vector<std::function<void()>>> onWait_;
  KeyReports reports_ = KeyReports::WithReleases;
  int repeatDelayMs_ = kRepeatDelayMs;
  int repeatIntervalMs_ = kRepeatIntervalMs;
  std::map<int, std::int64_t> held_;  // keys held by the script: the time of the next repeat
  KeyLinger linger_;
};

// The key that types byte `ch` (letters, digits, space, Enter, Esc, Backspace), or
// VK_OEM_OTHER for other printable bytes.
int VirtualKeyForChar(unsigned char ch);
// The byte a press of `vk` types (a small letter for a letter key, a digit for a top-row
// or keypad digit, space, '\n', Esc, Backspace), or -1 for none.
int CharForVirtualKey(int vk);

}  // namespace platform
