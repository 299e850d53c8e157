// Fuzzes the ship file's reader.
#include <cstdint>

#include "fuzz_check.h"
#include "game/ship_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::EnterScratchDirectory();
  fuzz::WriteInput("ships1.txt", data, size);
  std::size_t records = 0;
  std::size_t text = 0;
  ReadShipFile([&](int, const ShipRecord& record) {
    ++records;
    text += record.art.size() + record.name.size();
    return true;
  });
  // Every record takes at least a line of the file, and no text comes from nowhere.
  FUZZ_CHECK(records <= size + 1);
  FUZZ_CHECK(text <= size);
  return 0;
}
