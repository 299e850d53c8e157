// A limit on the size of the files the test process writes: a write past it fails as it
// does on a full disk, for root too. Only where the system has such a limit (POSIX).
#pragma once

#include <cstdint>

class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(std::uint64_t bytes);
  ~ScopedFileSizeLimit();
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

  // False where no limit could be set; the test then skips.
  bool Active() const { return active_; }

 private:
  bool active_ = false;
  std::uint64_t previousSoft_ = 0;
  void (*previousHandler_)(int) = nullptr;
};
