// Whole-file reads and replacing writes over POSIX file descriptors, or the C runtime's on
// Windows; the link resolution is shared.
#include "platform/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// The system's own ReplaceFile is a macro that would rename ours.
#undef ReplaceFile
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#endif

#include "platform/durability_calls.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr std::size_t kPiece = 64 * 1024;
// More hops than this is a loop of links, as the system's own limit says.
constexpr int kMaxLinkHops = 40;

bool Fail(std::string* reason, const std::string& why) {
  if (reason != nullptr) *reason = why;
  return false;
}

// The file the chain of symbolic links at `path` leads to, `path` itself when it is no
// link, and empty for a loop of links. A dangling link leads to the file it names.
fs::path FinalTarget(fs::path path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
    const fs::path next = fs::read_symlink(path, error);
    if (error) return path;
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return {};
}

FileRead Failed(std::string reason, std::string bytes = {}) {
  return {FileRead::Failed, std::move(bytes), std::move(reason)};
}

// How often a copy that waits for a lock tries again.
constexpr int kLockRetryMs = 10;

fs::path LockFileName(const fs::path& path) {
  fs::path name = path;
  name += ".lock";
  return name;
}

constexpr const char* kLockBusy = "another copy of the game kept it locked";

// What a save's new file is named after the name of the file it replaces.
constexpr std::string_view kSaveMark = ".varnholt-";

// The ending after kSaveMark of `name` when `name` is a save's new file, or empty.
std::string_view SaveEnding(std::string_view name) {
  const std::size_t mark = name.rfind(kSaveMark);
  if (mark == std::string_view::npos || mark == 0) return {};
  return name.substr(mark + kSaveMark.size());
}

bool AllOf(std::string_view text, bool (*test)(char)) {
  return !text.empty() && std::all_of(text.begin(), text.end(), test);
}

}  // namespace

#ifdef _WIN32

FileRead ReadWholeFile(const fs::path& path, std::size_t limit) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (status.type() == fs::file_type::not_found) return {FileRead::Missing, {}, {}};
  if (error) return Failed(error.message());
  if (status.type() != fs::file_type::regular) return Failed("not a regular file");
  if (fs::file_size(path, error) > limit) return Failed("too large");
  std::ifstream in(path, std::ios::binary);
  if (!in) return Failed(std::strerror(errno));
  std::string bytes;
  char piece[kPiece];
  while (in.read(piece, sizeof piece) || in.gcount() > 0) {
    bytes.append(piece, static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > limit) return Failed("too large");
  }
  if (in.bad()) return Failed("read error", std::move(bytes));
  return {FileRead::Read, std::move(bytes), {}};
}

bool ReplaceFile(const fs::path& path, std::string_view bytes, std::string* reason) {
  const fs::path target = FinalTarget(path);
  if (target.empty()) return Fail(reason, "too many levels of symbolic links");
  std::error_code error;
  const fs::file_status status = fs::status(target, error);
  if (fs::exists(status) && !fs::is_regular_file(status)) return Fail(reason, "not a regular file");
  // A read-only file stays as it is, as it does on POSIX: the rename would replace it.
  if (fs::exists(status) && (status.permissions() & fs::perms::owner_write) == fs::perms::none)
    return Fail(reason, std::strerror(EACCES));

  // The process id in the name tells a later start whether the copy that saves is alive.
  fs::path temp;
  int fd = -1;
  const std::wstring owner = std::to_wstring(GetCurrentProcessId()) + L"-";
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temp = target;
    temp += fs::path(kSaveMark).wstring() + owner + std::to_wstring(attempt);
    fd = _wopen(temp.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return Fail(reason, std::strerror(errno));
  bool ok = true;
  int cause = 0;
  for (std::size_t done = 0; ok && done < bytes.size();) {
    const auto chunk = static_cast<unsigned>(std::min(bytes.size() - done, kPiece));
    const int written = _write(fd, bytes.data() + done, chunk);
    if (written <= 0) {
      ok = false;
      cause = errno;
    } else {
      done += static_cast<std::size_t>(written);
    }
  }
  if (ok && _commit(fd) != 0) {
    ok = false;
    cause = errno;
  }
  if (_close(fd) != 0 && ok) {
    ok = false;
    cause = errno;
  }
  if (ok) {
    fs::rename(temp, target, error);
    if (error) {
      const std::string why = error.message();
      fs::remove(temp, error);
      return Fail(reason, why);
    }
    return true;
  }
  fs::remove(temp, error);
  return Fail(reason, std::strerror(cause));
}

void RemoveAbandonedSaves(const fs::path& directory) {
  std::error_code error;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    // <file>.varnholt-<process id>-<attempt>
    const std::string_view ending = SaveEnding(name);
    const std::size_t dash = ending.find('-');
    if (dash == std::string_view::npos) continue;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const std::string_view pid = ending.substr(0, dash);
    if (!AllOf(pid, digit) || !AllOf(ending.substr(dash + 1), digit) || pid.size() > 10) continue;
    const DWORD id = static_cast<DWORD>(std::stoul(std::string(pid)));
    if (id == GetCurrentProcessId()) continue;
    if (const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id); process != nullptr) {
      const bool alive = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
      CloseHandle(process);
      if (alive) continue;
    } else if (GetLastError() != ERROR_INVALID_PARAMETER) {
      continue;  // a process that exists but may not be looked at (another user's) is alive
    }
    std::error_code ignored;
    if (it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
  }
}

bool FileLock::Lock(const fs::path& path, int waitMs, std::string* reason) {
  Release();
  const HANDLE file = CreateFileW(LockFileName(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return Fail(reason, std::system_category().message(static_cast<int>(GetLastError())));
  }
  for (int waited = 0;; waited += kLockRetryMs) {
    OVERLAPPED whole{};
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
                   &whole)) {
      handle_ = reinterpret_cast<std::intptr_t>(file);
      return true;
    }
    const DWORD cause = GetLastError();
    if (cause != ERROR_LOCK_VIOLATION || waited >= waitMs) {
      CloseHandle(file);
      return Fail(reason, cause == ERROR_LOCK_VIOLATION
                              ? std::string(kLockBusy)
                              : std::system_category().message(static_cast<int>(cause)));
    }
    Sleep(kLockRetryMs);
  }
}

void FileLock::Release() {
  if (handle_ == kNone) return;
  // Closing the handle releases its lock.
  CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = kNone;
}

#else

namespace {

// The permissions a newly created file gets: read and write for all, less the umask.
mode_t DefaultMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

bool WriteAll(int fd, std::string_view bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t written = ::write(fd, bytes.data() + done, std::min(bytes.size() - done, kPiece));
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

FileRead ReadWholeFile(const fs::path& path, std::size_t limit) {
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
    char piece[kPiece];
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

bool ReplaceFile(const fs::path& path, std::string_view bytes, std::string* reason) {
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

void RemoveAbandonedSaves(const fs::path& directory) {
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

bool FileLock::Lock(const fs::path& path, int waitMs, std::string* reason) {
  Release();
  const fs::path name = LockFileName(path);
  int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  // A lock file another user made, readable only: a read-only descriptor locks as well.
  if (fd < 0 && errno == EACCES) fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail(reason, std::strerror(errno));
  for (int waited = 0;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      handle_ = fd;
      return true;
    }
    const int cause = errno;
    if (cause == EINTR) continue;
    if (cause != EWOULDBLOCK || waited >= waitMs) {
      ::close(fd);
      return Fail(reason, cause == EWOULDBLOCK ? std::string(kLockBusy) : std::strerror(cause));
    }
    const timespec pause{0, kLockRetryMs * 1'000'000L};
    ::nanosleep(&pause, nullptr);
    waited += kLockRetryMs;
  }
}

void FileLock::Release() {
  if (handle_ == kNone) return;
  // Closing the descriptor releases its lock.
  ::close(static_cast<int>(handle_));
  handle_ = kNone;
}

#endif

}  // namespace platform
