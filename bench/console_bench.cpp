// Cost of the console work every frame does: a full clear and a screenful of writes.
#include <benchmark/benchmark.h>

#include <ostream>

#include "console/console.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"

namespace {

// Setup stays outside the timed loop, so just the clear and the memory barrier are measured. The
// platform is a local, so it is uninstalled before it goes out of scope.
void BM_ClearScreen(benchmark::State& state) {
  platform::VirtualPlatform p;
  platform::Install(&p);
  CaptureConsole();
  for (auto _ : state) {
    ClearScreen();
    benchmark::ClobberMemory();
  }
  platform::Install(nullptr);
}
BENCHMARK(BM_ClearScreen);

// Wrapping is off because each row is 80 characters long. The foreground changes with every row
// and repeats after 16: row 15 gets 15, row 16 gets 0.
void BM_ClearAndWriteEveryRow(benchmark::State& state) {
  platform::VirtualPlatform p;
  platform::Install(&p);
  CaptureConsole();
  g_console->SetWrapAtEol(false);
  const std::string row(80, static_cast<char>(177));
  for (auto _ : state) {
    ClearScreen();
    for (int y = 0; y < 40; ++y) {
      MoveCursor(0, y);
      SetForeground(y % 16);
      platform::ConsoleOut() << row;
    }
    benchmark::ClobberMemory();
  }
  platform::Install(nullptr);
}
BENCHMARK(BM_ClearAndWriteEveryRow);

}  // namespace
