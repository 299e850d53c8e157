// Decoding a large paste: the time per megabyte, in both input modes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "platform/terminal/key_decoder.h"

namespace {

// Text with arrows and keypad sequences mixed in, repeated to `bytes` bytes.
std::string Paste(std::size_t bytes, bool kitty) {
  const std::string unit = kitty ? "\x1b[97;;97u\x1b[97;1:3u call sign 42\r" : "call sign 42\r\x1b[A\x1bOx";
  std::string text;
  while (text.size() < bytes) text += unit;
  return text;
}

void BM_DecodePaste(benchmark::State& state) {
  const bool kitty = state.range(1) != 0;
  const std::string paste = Paste(static_cast<std::size_t>(state.range(0)), kitty);
  std::int64_t now = 0;
  for (auto _ : state) {
    platform::KeyDecoder decoder(kitty);
    decoder.Feed(paste, now);
    now += 1000;
    decoder.Advance(now);
    benchmark::DoNotOptimize(decoder.TakeEvents());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_DecodePaste)
    ->ArgsProduct({{64 << 10, 256 << 10, 1 << 20}, {0, 1}})
    ->ArgNames({"bytes", "kitty"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
