// Shared by the fuzz targets: a check that stops the run with a message, and a private
// working directory for the targets that read the game's files.
#pragma once

#include <cstdio>
#include <cstddef>
#include <cstdlib>

// Unlike assert, never compiled out: a fuzz finding is a failed check or a sanitizer report.
#define FUZZ_CHECK(condition)                                                           \
  do {                                                                                  \
    if (!(condition)) {                                                                 \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                     \
    }                                                                                   \
  } while (false)

namespace fuzz {

// Moves the process into a new empty temporary directory, once; the file readers read
// from the working directory.
void EnterScratchDirectory();

// Writes `data` to `name` in the working directory, replacing what was there.
void WriteInput(const char* name, const unsigned char* data, std::size_t size);

}  // namespace fuzz
