// Whole-file reads and writes for the game's files: a read that never hangs or exhausts
// memory, and a write that replaces a file completely or leaves it as it was.
#pragma once

#include <cstddef>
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
// renames it over `path`, so a reader sees either the old file or the new one. A symbolic
// link at `path` stays a link and the file it leads to is replaced; an existing file keeps
// its permissions. On failure the old file is unchanged, and `reason` (if given) says why.
bool ReplaceFile(const std::filesystem::path& path, std::string_view bytes,
                 std::string* reason = nullptr);

}  // namespace platform
