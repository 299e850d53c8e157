// Whole-file reads and replacing writes over POSIX file descriptors, and the locks of the
// shared files with flock. The browser build uses it too, over emscripten's file system.
#include "platform/terminal/posix_whole_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/terminal/durability_calls.h"
#include "platform/whole_file.h"
#include "platform/whole_file_common.h"

namespace fs = std::filesystem;

namespace platform {

bool FileNamesFollowWindowsRules() { return false; }

namespace {

// The permissions a newly created file gets: read and write for all, less the umask.
mode_t DefaultMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

bool WriteAll(int fd, std::string_view bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t written = ::write(fd, bytes.data() + done, std::min(bytes.size() - done, kFilePiece));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// The new file of the save in progress, for RemovePendingSave; set only while it exists.
char g_pendingSave[4096];
volatile std::sig_atomic_t g_pendingSaveSet = 0;

void SetPendingSave(const std::string& name) {
  g_pendingSaveSet = 0;
  if (name.size() >= sizeof g_pendingSave) return;
  std::memcpy(g_pendingSave, name.c_str(), name.size() + 1);
  g_pendingSaveSet = 1;
}

// Creates the new file of a save of `target`, named in `name`, locked for as long as it is
// open so that RemoveAbandonedSaves of another copy leaves it alone; -1 (and errno) when it
// cannot be made.
int CreateSaveFile(const fs::path& target, std::string& name) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    name = target.string() + std::string(kSaveMark) + "XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return -1;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    SetPendingSave(name);
    struct stat info {};
    // A start-up sweep can find the file between its making and its lock, and remove it:
    // then it has no name left, and another is made.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    if (::fstat(fd, &info) == 0 && info.st_nlink > 0) return fd;
    g_pendingSaveSet = 0;
    ::close(fd);
  }
  errno = EEXIST;
  return -1;
}

// Makes the rename itself durable; a directory that cannot be synced changes nothing.
void SyncDirectory(const fs::path& directory) {
  const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  Durability().fsync(fd);
  ::close(fd);
}

}  // namespace

FileRead DiskFiles::Read(const fs::path& path, std::size_t limit) {
  // Non-blocking, so a named pipe without a writer is refused instead of waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return {FileRead::Missing, {}, {}};
    return Failed(std::strerror(errno));
  }
  struct stat info {};
  FileRead result;
  if (::fstat(fd, &info) != 0) {
    result = Failed(std::strerror(errno));
  } else if (!S_ISREG(info.st_mode)) {
    result = Failed("not a regular file");
  } else if (static_cast<std::uintmax_t>(info.st_size) > limit) {
    result = Failed("too large");
  } else {
    result.status = FileRead::Read;
    char piece[kFilePiece];
    for (;;) {
      const ssize_t got = ::read(fd, piece, sizeof piece);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        result = Failed(std::strerror(errno), std::move(result.bytes));
        break;
      }
      if (got == 0) break;
      result.bytes.append(piece, static_cast<std::size_t>(got));
      // A file that grows while it is read is held to the same limit.
      if (result.bytes.size() > limit) {
        result = Failed("too large");
        break;
      }
    }
  }
  ::close(fd);
  return result;
}

bool DiskFiles::Replace(const fs::path& path, std::string_view bytes, std::string* reason) {
  const fs::path target = FinalTarget(path);
  if (target.empty()) return Fail(reason, std::strerror(ELOOP));
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) return Fail(reason, "not a regular file");
  // A file its owner made read-only stays as it is, as it would if it were written in place.
  if (exists && ::access(target.c_str(), W_OK) != 0) return Fail(reason, std::strerror(errno));

  std::string temp;
  const int fd = CreateSaveFile(target, temp);
  if (fd < 0) return Fail(reason, std::strerror(errno));
  const mode_t mode = exists ? static_cast<mode_t>(existing.st_mode & 07777) : DefaultMode();
  bool ok = WriteAll(fd, bytes) && ::fchmod(fd, mode) == 0 && Durability().fsync(fd) == 0;
  int cause = errno;
  // Renamed while still open, so still locked: a sweep never finds it unlocked before.
  // After a successful fsync the close has nothing left to report.
  if (ok && Durability().rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    cause = errno;
  }
  ::close(fd);
  if (!ok) {
    ::unlink(temp.c_str());
    g_pendingSaveSet = 0;
    return Fail(reason, std::strerror(cause));
  }
  g_pendingSaveSet = 0;
  SyncDirectory(target.parent_path());
  return true;
}

void DiskFiles::RemoveAbandonedSaves(const fs::path& directory) {
  std::error_code error;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    // <file>.varnholt-XXXXXX, as mkstemp fills it in
    const std::string_view ending = SaveEnding(name);
    const auto alphanumeric = [](char c) {
      return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    };
    if (ending.size() != 6 || !AllOf(ending, alphanumeric)) continue;
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened {};
    struct stat named {};
    // Unlocked: its writer is gone. Removed only while this lock keeps a writer that would
    // still take it out, and only if the name still means the file that was locked.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(it->path().c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino) {
      ::unlink(it->path().c_str());
    }
    ::close(fd);
  }
}

void RemovePendingSave() {
  if (g_pendingSaveSet) ::unlink(g_pendingSave);
}

std::intptr_t DiskFiles::Lock(const fs::path& path, int waitMs, std::string* reason) {
  const fs::path name = LockFileName(path);
  int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  // A lock file another user made, readable only: a read-only descriptor locks as well.
  if (fd < 0 && errno == EACCES) fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return NoLock(reason, std::strerror(errno));
  for (int waited = 0;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      return fd;
    }
    const int cause = errno;
    if (cause == EINTR) continue;
    if (cause != EWOULDBLOCK || waited >= waitMs) {
      ::close(fd);
      return NoLock(reason, cause == EWOULDBLOCK ? std::string(kLockBusy) : std::strerror(cause));
    }
    const timespec pause{0, kLockRetryMs * 1'000'000L};
    ::nanosleep(&pause, nullptr);
    waited += kLockRetryMs;
  }
}

void FileLock::Release() {
  if (handle_ == kReplayed) handle_ = kNone;
  if (handle_ == kNone) return;
  // Closing the descriptor releases its lock.
  ::close(static_cast<int>(handle_));
  handle_ = kNone;
}

}  // namespace platform
