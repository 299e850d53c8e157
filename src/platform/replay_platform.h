// The replay layer: runs the program on the answers of a recording. Shown on a backend, it
// keeps the recording's pace there and takes nothing from the player but Esc; without one
// it runs at once and unseen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/recording_format.h"
#include "platform/whole_file.h"

namespace platform {

// Ends a replay from inside the program's calls.
class ReplayStop : public std::runtime_error {
 public:
  enum class Why {
    RecordingEnds,  // a recording cut short has been replayed to its last pass
    Escape,         // the player pressed Esc
    Diverged,       // the program did not do what the recording says; what() says how
  };
  ReplayStop(Why why, const std::string& message) : std::runtime_error(message), why(why) {}
  Why why;
};

class ReplayPlatform : public Platform, private FileAccess {
 public:
  // Replays `recording` (which must outlive this) shown on `shown`, or unseen when that is
  // nullptr. The game's files are never touched: what it reads comes from the recording.
  ReplayPlatform(const recording::Recording& recording, Platform* shown);
  ~ReplayPlatform() override;

  Sound& Audio() override;
  void TakeInput() override;
  void WaitForInput() override;
  void Present() override;
  std::int64_t Milliseconds() override;
  std::int64_t Seconds() override;
  void SleepMs(int ms) override;
  void GameOver(const GameResult& result) override;

  // The program has returned: the recording must end here too.
  void ProgramEnded();
  // The games the replay has ended so far, each as the recording has it.
  const std::vector<GameResult>& Games() const { return games_; }
  // Where the replay is, for a message: "pass 1234 (0:12 into the run)".
  std::string Where() const;

 private:
  class Silence : public Sound {
   public:
    void PlayLoop(const std::string&) override {}
    void Stop() override {}
  };

  FileRead Read(const std::filesystem::path& path, std::size_t limit) override;
  bool Replace(const std::filesystem::path& path, std::string_view bytes,
               std::string* reason) override;
  std::intptr_t Lock(const std::filesystem::path& path, int waitMs,
                     std::string* reason) override;
  // A replay leaves the disk alone.
  void RemoveAbandonedSaves(const std::filesystem::path&) override {}

  // One more call or pass; the events recorded there take effect. An event of `answer`'s
  // kind is left to the caller and returned; any other answer there, or an event the
  // replay has gone past, is a divergence.
  const recording::Event* Call(recording::Kind answer = recording::Kind::Mark);
  void Pass();
  const recording::Event* Apply(recording::Kind answer);
  [[noreturn]] void Diverge(const std::string& how) const;
  // Esc on the shown backend ends the replay.
  void CheckEscape();
  void Wait(std::int64_t ms);

  const recording::Recording& recording_;
  Platform* shown_;
  Silence silence_;
  std::size_t next_ = 0;
  recording::Position at_;
  std::int64_t seconds_ = 0;
  std::int64_t milliseconds_ = 0;
  std::int64_t waited_ = 0;       // the wait recorded at this pass
  std::int64_t runMs_ = 0;        // the recorded run's time so far: its sleeps and waits
  std::map<std::string, std::string> known_;
  std::vector<GameResult> games_;
  const char* previousKeysName_;
  const char* previousKeypad_;
};

}  // namespace platform
