// The fuzz targets' scratch directory and input files.
#include "fuzz_check.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace fuzz {

// Sets up the working directory and the input file that the file-reading targets share. The static
// initialiser runs its lambda on the first call only, so later calls cost nothing and keep the
// same directory.
void EnterScratchDirectory() {
  static const bool entered = [] {
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (;;) {
      const std::filesystem::path dir = base / ("varnholt-fuzz-" + std::to_string(random()));
      std::error_code error;
      // False without an error means that the name is already taken, so the loop draws another
      // number; a real error stops at the check below.
      if (std::filesystem::create_directory(dir, error)) {
        std::filesystem::current_path(dir);
        // Static because the exit handler captures nothing, and constructed before the handler is
        // registered so that it is still alive when the handler runs.
        static std::filesystem::path scratch = dir;
        std::atexit([] {
          std::error_code ignored;
          std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
          std::filesystem::remove_all(scratch, ignored);
        });
        return true;
      }
      FUZZ_CHECK(!error);
    }
  }();
  (void)entered;
}

void WriteInput(const char* name, const unsigned char* data, std::size_t size) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  FUZZ_CHECK(out.good());
}

}  // namespace fuzz
