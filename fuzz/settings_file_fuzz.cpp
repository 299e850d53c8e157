// Fuzzes the settings file's reader.
#include <cstdint>

#include "fuzz_check.h"
#include "game/settings_file.h"

// Writes each input as the settings file, reads it and checks that the call sign is no longer than
// the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::EnterScratchDirectory();
  fuzz::WriteInput("Settings.txt", data, size);
  const Settings settings = ReadSettings();
  FUZZ_CHECK(settings.callSign.size() <= size);
  return 0;
}
