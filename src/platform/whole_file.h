// Whole-file reads and writes for the game's files: a read that never hangs or exhausts
// memory, and a write that replaces a file completely or leaves it as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

struct FileRead {
  enum Status {
    Read,     // `bytes` holds the whole file
    Missing,  // there is no file of that name
    Failed,   // the file exists but was not read whole; `bytes` holds what was read
  };
  Status status = Missing;
  std::string bytes;
  std::string reason;  // why it failed, for the player ("Permission denied")
};

// Score, settings and ship file readers: the bytes of `path`, which must be a regular file
// (a directory, a device or a named pipe is refused without waiting on it) of at most
// `limit` bytes; the size the system reports is not trusted.
FileRead ReadWholeFile(const std::filesystem::path& path, std::size_t limit);

// Every writer of the game's files: writes `bytes` to a new file in the same directory and
// renames it over `path`, so a reader sees either the old file or the new one. The new file
// is named `path` + ".varnholt-" and a unique ending, and while it is written it is marked as
// this live copy's (POSIX: it is locked; Windows: the ending holds the process id). A symbolic
// link at `path` stays a link and the file it leads to is replaced; an existing file keeps
// its permissions. On failure the old file is unchanged, and `reason` (if given) says why.
bool ReplaceFile(const std::filesystem::path& path, std::string_view bytes,
                 std::string* reason = nullptr);

// Start-up: removes from `directory` the new files of saves that a copy of the game began
// and never finished (it was killed), leaving those of live copies' saves in progress.
void RemoveAbandonedSaves(const std::filesystem::path& directory);

// True where file names follow the Windows rules (no device names such as nul or com1, none
// of < > " | ? *): the names the player types for exports keep to them there.
bool FileNamesFollowWindowsRules();

// Where ReadWholeFile, ReplaceFile, RemoveAbandonedSaves and FileLock go: the disk, unless a recording (which
// notes what they answered) or a replay (which answers from the recording) has put itself
// there.
class FileAccess {
 public:
  virtual ~FileAccess() = default;
  virtual FileRead Read(const std::filesystem::path& path, std::size_t limit) = 0;
  virtual bool Replace(const std::filesystem::path& path, std::string_view bytes,
                       std::string* reason) = 0;
  // FileLock::Lock: what the lock holds (FileLock::kNone when it was not had).
  virtual std::intptr_t Lock(const std::filesystem::path& path, int waitMs,
                             std::string* reason) = 0;
  virtual void RemoveAbandonedSaves(const std::filesystem::path& directory) = 0;
};
// The disk itself, for a layer that passes the calls on.
FileAccess& Disk();
// Sends every later read, write and lock to `access`; nullptr sends them to the disk again.
void SetFileAccess(FileAccess* access);

// How long a copy waits for another copy's step on a shared file before it gives up.
inline constexpr int kFileLockWaitMs = 5000;

// An exclusive lock on one of the game's files, respected by every copy of the program that
// reads, changes and replaces it. It is taken on a lock file beside it (`path` + ".lock"),
// which is made when missing and left in place: a lock file that is removed and made again
// would let two copies hold "the" lock at once. The file itself cannot carry the lock, since
// every save replaces it with a new one.
class FileLock {
 public:
  // What a lock holds besides an open lock file: nothing, or a lock a replay's recording
  // says was had (which holds nothing on this disk).
  static constexpr std::intptr_t kNone = -1;
  static constexpr std::intptr_t kReplayed = -2;

  FileLock() = default;
  ~FileLock() { Release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Waits up to `waitMs` for the lock on `path`. False when it could not be had (another
  // copy holds it that long, or the lock file cannot be made), and `reason` says why.
  bool Lock(const std::filesystem::path& path, int waitMs, std::string* reason = nullptr);
  // Gives the lock up; nothing when none is held.
  void Release();
  bool Held() const { return handle_ != kNone; }

 private:
  std::intptr_t handle_ = kNone;  // the open lock file
};

}  // namespace platform
