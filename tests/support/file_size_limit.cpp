// The file-size limit of the test process, through setrlimit; SIGXFSZ is ignored meanwhile
// so that a write past the limit fails with EFBIG instead of ending the process.
#include "support/file_size_limit.h"

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>

ScopedFileSizeLimit::ScopedFileSizeLimit(std::uint64_t bytes) {
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return;
  previousSoft_ = limit.rlim_cur;
  previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  limit.rlim_cur = static_cast<rlim_t>(bytes);
  active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  if (!active_) std::signal(SIGXFSZ, previousHandler_);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
  if (!active_) return;
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = static_cast<rlim_t>(previousSoft_);
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previousHandler_);
}

#else

ScopedFileSizeLimit::ScopedFileSizeLimit(std::uint64_t) {}
ScopedFileSizeLimit::~ScopedFileSizeLimit() = default;

#endif
