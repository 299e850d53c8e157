// What recording and replaying cost: the size of a recorded minute of play, the time a
// recorded pass costs beyond the pass itself, and the time a fast replay of a five-minute
// game takes. The games are played on the virtual backend from the entry point on, with
// held keys repeating as a keyboard repeats them.
#include <benchmark/benchmark.h>

#include <ctime>
#include <cstdio>
#include <filesystem>
#include <string>
#include <variant>

#include "console/program.h"
#include "platform/recording_format.h"
#include "platform/recording_platform.h"
#include "platform/replay_platform.h"
#include "platform/virtual/virtual_platform.h"
#include "platform/virtual_keys.h"
#include "support/scoped_work_dir.h"
#include "support/virtual_console_test.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

constexpr char kVersion[] = "bench";
constexpr std::int64_t kPlayStartMs = 6000;

// A virtual backend that counts the program's passes (its sleeps).
class PassCount : public VirtualPlatform {
 public:
  void SleepMs(int ms) override {
    ++passes;
    VirtualPlatform::SleepMs(ms);
  }
  std::int64_t passes = 0;
};

// `minutes` of Valkyrie with powerless enemies, so the ship lives through the waves and
// their bosses: fire held all the time, the ship steered left and right and up and down in
// turns, then Esc ends the game and the menu's Esc the program.
void ScriptPlay(VirtualPlatform& p, int minutes) {
  p.TypeOnWait(" ");
  p.TapAt(2000, VK_RETURN);
  p.TypeOnWait("Ace\n");
  p.TapAt(5000, VK_F3);
  const std::int64_t end = kPlayStartMs + minutes * 60'000LL;
  p.KeyDownAt(kPlayStartMs, VK_SPACE);
  const int moves[] = {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_RIGHT, VK_LEFT};
  int turn = 0;
  for (std::int64_t at = kPlayStartMs; at + 1500 < end; at += 1500) {
    p.HoldAt(at + 200, moves[turn++ % 6], 900);
  }
  p.KeyUpAt(end, VK_SPACE);
  p.TapAt(end + 100, VK_ESCAPE);
  p.TypeOnWait(" ");  // the game over
  p.TapAt(end + 6000, VK_ESCAPE);
  p.SetTimeLimit(end + 60'000);
}

// The thread's processor time: the game's files are written with a sync, whose waits for
// the disk would swamp the difference measured.
double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Plays `minutes` once in a fresh directory, recorded to `file` when it is given; the
// passes played.
std::int64_t Play(int minutes, const fs::path* file) {
  ScopedWorkDir dir;
  ResetProcessState();
  PassCount p;
  ScriptPlay(p, minutes);
  if (file == nullptr) {
    RunProgram(p);
  } else {
    std::FILE* out = std::fopen(file->string().c_str(), "wb");
    {
      RecordingPlatform recorder(p, out, kVersion);
      RunProgram(recorder);
      recorder.End();
    }
    std::fclose(out);
  }
  ResetProcessState();
  return p.passes;
}

// The recording's size per minute of play, and what a pass costs with the recording layer
// and without (processor time): the two are played in turns, so both meet the same machine.
void BM_RecordedMinute(benchmark::State& state) {
  ScopedWorkDir dir;
  const fs::path file = dir.Path() / "minute.rec";
  double plain = 0;
  double recorded = 0;
  std::int64_t passes = 0;
  for (auto _ : state) {
    double start = CpuSeconds();
    passes += Play(1, nullptr);
    plain += CpuSeconds() - start;
    start = CpuSeconds();
    Play(1, &file);
    recorded += CpuSeconds() - start;
  }
  const double playedMinutes = 1.0 + static_cast<double>(kPlayStartMs) / 60'000;
  state.counters["bytesPerMinute"] = static_cast<double>(fs::file_size(file)) / playedMinutes;
  state.counters["usPerPassPlain"] = plain * 1e6 / static_cast<double>(passes);
  state.counters["usPerPassRecorded"] = recorded * 1e6 / static_cast<double>(passes);
  state.counters["usRecordingPerPass"] = (recorded - plain) * 1e6 / static_cast<double>(passes);
}
BENCHMARK(BM_RecordedMinute)->Unit(benchmark::kMillisecond)->Iterations(20);

// A five-minute game replayed with --fast: reading the file and playing it unseen.
void BM_FastReplayFiveMinutes(benchmark::State& state) {
  ScopedWorkDir dir;
  const fs::path file = dir.Path() / "five.rec";
  Play(5, &file);
  std::size_t games = 0;
  for (auto _ : state) {
    auto loaded = recording::LoadRecording(file, kVersion);
    const auto& recording = std::get<recording::Recording>(loaded);
    {
      ReplayPlatform replay(recording, nullptr);
      RunProgram(replay);
      replay.ProgramEnded();
      games = replay.Games().size();
    }
    ResetProcessState();
  }
  if (games != 1) state.SkipWithError("the replay did not end the one game");
  state.counters["fileBytes"] = static_cast<double>(fs::file_size(file));
}
BENCHMARK(BM_FastReplayFiveMinutes)->Unit(benchmark::kMillisecond);

}  // namespace
