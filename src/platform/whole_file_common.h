// What the POSIX and the Windows whole-file implementations share: the link resolution,
// the names of lock files and of saves' new files, and the shape of a failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/whole_file.h"

namespace platform {

// Reads and writes go in pieces of this many bytes.
inline constexpr std::size_t kFilePiece = 64 * 1024;
// How often a copy that waits for a lock tries again.
inline constexpr int kLockRetryMs = 10;
// Why a lock was not had when another copy held it too long.
inline constexpr const char* kLockBusy = "another copy of the game kept it locked";
// What a save's new file is named after the name of the file it replaces.
inline constexpr std::string_view kSaveMark = ".varnholt-";

// The disk, as this system reaches it: defined by the POSIX or the Windows implementation.
class DiskFiles : public FileAccess {
 public:
  FileRead Read(const std::filesystem::path& path, std::size_t limit) override;
  bool Replace(const std::filesystem::path& path, std::string_view bytes,
               std::string* reason) override;
  std::intptr_t Lock(const std::filesystem::path& path, int waitMs, std::string* reason) override;
  void RemoveAbandonedSaves(const std::filesystem::path& directory) override;
};

// False, with `why` in `reason` when one is given.
bool Fail(std::string* reason, const std::string& why);
// No lock, with `why` in `reason` when one is given.
std::intptr_t NoLock(std::string* reason, const std::string& why);
// A failed read: why, and the bytes read before it failed.
FileRead Failed(std::string reason, std::string bytes = {});
// The file the chain of symbolic links at `path` leads to, `path` itself when it is no
// link, and empty for a loop of links. A dangling link leads to the file it names.
std::filesystem::path FinalTarget(std::filesystem::path path);
// The lock file of `path`: `path` + ".lock".
std::filesystem::path LockFileName(const std::filesystem::path& path);
// The ending after kSaveMark of `name` when `name` is a save's new file, or empty.
std::string_view SaveEnding(std::string_view name);
// True when `text` is not empty and every character passes `test`.
bool AllOf(std::string_view text, bool (*test)(char));

}  // namespace platform
