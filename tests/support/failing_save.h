// A save of one of the game's files that fails after its new content is written, as on a
// full disk, on every system the tests run on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/file_size_limit.h"

class ScopedFailingSave {
 public:
  // Saving `file` fails while this lives. POSIX: no file of the process grows past
  // `sizeLimit` bytes (as a full disk). Windows, which has no such limit: `file`, which must
  // exist, is held open without leave to be replaced, so the new file is written and its
  // rename fails.
  ScopedFailingSave(const std::filesystem::path& file, std::uint64_t sizeLimit);

  // False where the failure could not be arranged; the test then skips.
  bool Active() const;
  // The reason the failed save gives.
  std::string Reason() const;

 private:
#ifdef _WIN32
  std::ifstream holder_;
#else
  ScopedFileSizeLimit limit_;
#endif
};
