// The virtual backend: the console model alone, scripted input and a virtual clock.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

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

class VirtualPlatform : public Platform {
 public:
  explicit VirtualPlatform(Coord bufferSize = {80, 40}, Coord largestWindow = {80, 40},
                           std::int64_t startSeconds = 1'000'000);

  // Timed events, at milliseconds of virtual time since the platform was made.
  void KeyDownAt(std::int64_t ms, int vk);
  void KeyUpAt(std::int64_t ms, int vk);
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
  void Advance(std::int64_t to);

  RecordingSound sound_;
  std::int64_t startSeconds_;
  std::int64_t now_ = 0;
  std::int64_t timeLimit_ = 24LL * 3600 * 1000;
  std::uint64_t presentations_ = 0;
  std::uint64_t nextOrder_ = 0;
  std::vector<Event> timed_;
  std::vector<std::vector<std::function<void()>>> onWait_;
};

// The key that types byte `ch` (letters, digits, space, Enter, Esc, Backspace), or
// VK_OEM_OTHER for other printable bytes.
int VirtualKeyForChar(unsigned char ch);

}  // namespace platform
