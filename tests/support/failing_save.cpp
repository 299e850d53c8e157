// Failing saves: a file-size limit on POSIX, a file held open on Windows.
#include "support/failing_save.h"

#ifdef _WIN32

// std::ifstream opens without FILE_SHARE_DELETE: nothing can rename over the file meanwhile.
ScopedFailingSave::ScopedFailingSave(const std::filesystem::path& file, std::uint64_t)
    : holder_(file, std::ios::binary) {}

bool ScopedFailingSave::Active() const { return holder_.is_open(); }

std::string ScopedFailingSave::Reason() const { return "Permission denied"; }

#else

ScopedFailingSave::ScopedFailingSave(const std::filesystem::path&, std::uint64_t sizeLimit)
    : limit_(sizeLimit) {}

bool ScopedFailingSave::Active() const { return limit_.Active(); }

std::string ScopedFailingSave::Reason() const { return "File too large"; }

#endif
