// The recording layer: runs the program on another backend, passing every call through, and
// writes what that backend answered into a recording file as the run goes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/recording_format.h"
#include "platform/whole_file.h"

namespace platform {

class RecordingPlatform : public Platform, private KeyWatcher, private FileAccess {
 public:
  // Records to `out` (kept open by the caller) what `below` answers a program of version
  // `version`; the game's files are read and written on the disk, and noted.
  RecordingPlatform(Platform& below, std::FILE* out, std::string_view version);
  ~RecordingPlatform() override;

  Sound& Audio() override { return below_.Audio(); }
  void TakeInput() override;
  void WaitForInput() override;
  void Present() override;
  std::int64_t Milliseconds() override;
  std::int64_t Seconds() override;
  void SleepMs(int ms) override;
  void GameOver(const GameResult& result) override;

  // The program has ended by itself: the recording gets its end.
  void End();
  // Why the recording could not be written whole; empty when it was.
  const std::string& WriteError() const { return writeError_; }

 private:
  // Passes at most this far apart are marked, so a run cut short is kept up to about there.
  static constexpr std::uint64_t kMarkPasses = 10;

  void Pressed(int vk, int ch) override;
  void Repeated(int vk, int ch) override;
  void TapEnded(int vk) override;
  void Released(int vk) override;
  FileRead Read(const std::filesystem::path& path, std::size_t limit) override;
  bool Replace(const std::filesystem::path& path, std::string_view bytes,
               std::string* reason) override;
  std::intptr_t Lock(const std::filesystem::path& path, int waitMs,
                     std::string* reason) override;
  void RemoveAbandonedSaves(const std::filesystem::path& directory) override;

  void Call() { ++at_.call; }
  // A sleep or a wait begins a pass; what is noted by then goes to the file.
  void Pass();
  void Note(recording::Event event);
  void NoteKey(recording::Kind kind, int vk, int ch = -1);
  void NoteClock(bool monotonic, std::int64_t reading);
  // A window size the backend took in since the last look.
  void CheckWindow();
  void Flush();

  Platform& below_;
  std::FILE* out_;
  recording::Encoder encoder_;
  std::string pending_;
  recording::Position at_;
  std::uint64_t lastWrittenPass_ = 0;
  Coord window_;
  std::int64_t seconds_ = 0;
  std::int64_t milliseconds_ = 0;
  std::map<std::string, std::string> known_;  // the bytes last read or written, by name
  std::string writeError_;
};

}  // namespace platform
