// The per-test temporary working directory and the whole-file helpers.
#include "support/scoped_work_dir.h"

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

// A new directory under the system's temporary one (mkdtemp is POSIX only; tests also run
// for Windows). Tests run in parallel processes, so the name is random and creation is
// retried when the name is taken.
fs::path MakeUniqueDir() {
  std::random_device device;
  std::mt19937_64 random(device() ^ static_cast<std::uint64_t>(
                                        std::chrono::steady_clock::now().time_since_epoch().count()));
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path dir = fs::temp_directory_path() / ("varnholt-test-" + std::to_string(random()));
    if (fs::create_directory(dir)) return dir;
  }
  throw std::runtime_error("cannot create a temporary directory");
}

}  // namespace

ScopedWorkDir::ScopedWorkDir() : previous_(fs::current_path()), dir_(MakeUniqueDir()) {
  fs::current_path(dir_);
}

ScopedWorkDir::~ScopedWorkDir() {
  std::error_code error;
  fs::current_path(previous_, error);
  fs::remove_all(dir_, error);
}

std::string ReadFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFileBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}
