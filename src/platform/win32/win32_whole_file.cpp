// Whole-file reads and replacing writes on Windows, over the C runtime's file descriptors,
// and the locks of the shared files with LockFileEx.
#include "platform/whole_file.h"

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

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/whole_file_common.h"

namespace fs = std::filesystem;

namespace platform {

// Reads whole files up to a limit, replaces files by way of a temporary copy, and locks shared
// files through a lock file. Replace renames the copy over the target only after writing,
// committing and closing have succeeded, so a failure before that leaves the old contents. The
// process id in the copy's name is what RemoveAbandonedSaves uses to spare the copies of running
// processes. Lock hands out its handle as an integer, and FileLock::Release closes it.
bool FileNamesFollowWindowsRules() { return true; }

FileRead DiskFiles::Read(const fs::path& path, std::size_t limit) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (status.type() == fs::file_type::not_found) return {FileRead::Missing, {}, {}};
  if (error) return Failed(error.message());
  if (status.type() != fs::file_type::regular) return Failed("not a regular file");
  if (fs::file_size(path, error) > limit) return Failed("too large");
  std::ifstream in(path, std::ios::binary);
  if (!in) return Failed(std::strerror(errno));
  std::string bytes;
  char piece[kFilePiece];
  // The last, shorter piece makes read fail but still counts in gcount, so it is appended before
  // the loop ends.
  while (in.read(piece, sizeof piece) || in.gcount() > 0) {
    bytes.append(piece, static_cast<std::size_t>(in.gcount()));
    // Checked again while reading, since the file may have grown after its size was taken.
    if (bytes.size() > limit) return Failed("too large");
  }
  if (in.bad()) return Failed("read error", std::move(bytes));
  return {FileRead::Read, std::move(bytes), {}};
}

bool DiskFiles::Replace(const fs::path& path, std::string_view bytes, std::string* reason) {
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
    // _O_EXCL never opens an existing file: a taken name gives EEXIST and the next number is
    // tried, 0 to 99. Another error ends the search at once.
    fd = _wopen(temp.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return Fail(reason, std::strerror(errno));
  bool ok = true;
  // Keeps the first error, because the later close and remove can change errno.
  int cause = 0;
  for (std::size_t done = 0; ok && done < bytes.size();) {
    const auto chunk = static_cast<unsigned>(std::min(bytes.size() - done, kFilePiece));
    const int written = _write(fd, bytes.data() + done, chunk);
    if (written <= 0) {
      ok = false;
      cause = errno;
    } else {
      // _write may take fewer bytes than asked, so the next round starts after those really
      // written.
      done += static_cast<std::size_t>(written);
    }
  }
  // Forces the data to disk before the rename gives it the target's name.
  if (ok && _commit(fd) != 0) {
    ok = false;
    cause = errno;
  }
  // Closes after a failed write too. Windows would not rename or remove the copy while this
  // descriptor is open.
  if (_close(fd) != 0 && ok) {
    ok = false;
    cause = errno;
  }
  if (ok) {
    fs::rename(temp, target, error);
    if (error) {
      // The text is taken now because remove reuses the same error object.
      const std::string why = error.message();
      fs::remove(temp, error);
      return Fail(reason, why);
    }
    return true;
  }
  fs::remove(temp, error);
  return Fail(reason, std::strerror(cause));
}

void DiskFiles::RemoveAbandonedSaves(const fs::path& directory) {
  std::error_code error;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    // <file>.varnholt-<process id>-<attempt>
    const std::string_view ending = SaveEnding(name);
    // An ending of 1234-0 splits into process 1234 and attempt 0; a name that does not fit this
    // form is left alone.
    const std::size_t dash = ending.find('-');
    if (dash == std::string_view::npos) continue;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const std::string_view pid = ending.substr(0, dash);
    if (!AllOf(pid, digit) || !AllOf(ending.substr(dash + 1), digit) || pid.size() > 10) continue;
    const DWORD id = static_cast<DWORD>(std::stoul(std::string(pid)));
    if (id == GetCurrentProcessId()) continue;
    if (const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id); process != nullptr) {
      // An ended process can still be opened while someone holds a handle to it. Its handle is
      // then signalled, so only a timeout means it is running.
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

std::intptr_t DiskFiles::Lock(const fs::path& path, int waitMs, std::string* reason) {
  const HANDLE file = CreateFileW(LockFileName(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return NoLock(reason, std::system_category().message(static_cast<int>(GetLastError())));
  }
  // Tries at least once, even with waitMs 0. A waitMs of three retry intervals allows four tries,
  // at 0, 1, 2 and 3 intervals.
  for (int waited = 0;; waited += kLockRetryMs) {
    OVERLAPPED whole{};
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
                   &whole)) {
      return reinterpret_cast<std::intptr_t>(file);
    }
    // Read before CloseHandle, which may overwrite the last error.
    const DWORD cause = GetLastError();
    if (cause != ERROR_LOCK_VIOLATION || waited >= waitMs) {
      CloseHandle(file);
      return NoLock(reason, cause == ERROR_LOCK_VIOLATION
                                ? std::string(kLockBusy)
                                : std::system_category().message(static_cast<int>(cause)));
    }
    Sleep(kLockRetryMs);
  }
}

void FileLock::Release() {
  // kReplayed is a marker and not a handle, so it must not reach CloseHandle. Ending at kNone
  // makes a second Release do nothing.
  if (handle_ == kReplayed) handle_ = kNone;
  if (handle_ == kNone) return;
  // Closing the handle releases its lock.
  CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = kNone;
}

}  // namespace platform
