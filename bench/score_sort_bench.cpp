// Cost of the score orders on large score files: the sort alone in each order, and the
// high-score browser and the game over from start to end on a file of that many records.
// The records have few distinct names and scores, so most keys tie, as in a long-kept file.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/base_state.h"
#include "console/console.h"
#include "game/game_state.h"
#include "menu/menu_state.h"
#include "objects/base_object.h"
#include "objects/nemo.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"
#include "platform/virtual_keys.h"
#include "scores/score_file.h"

namespace fs = std::filesystem;

namespace {

std::vector<ScoreRecord> RandomTable(std::size_t count) {
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> name(0, 199);
  std::uniform_int_distribution<int> score(0, 4999);
  std::vector<ScoreRecord> list;
  list.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    list.push_back(MakeScoreRecord("Pilot" + std::to_string(name(random)), "Nemo",
                                   score(random) * 10, static_cast<std::int32_t>(i % 1000)));
  }
  return list;
}

// A temporary working directory holding a score file of `count` records, for one benchmark.
class ScoreFileDir {
 public:
  explicit ScoreFileDir(std::size_t count) : previous_(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "varnholt-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
    dir_ = pattern;
    fs::current_path(dir_);
    SaveScores(RandomTable(count));
    bytes_ = ReadBytes();
  }
  ~ScoreFileDir() {
    std::error_code error;
    fs::current_path(previous_, error);
    fs::remove_all(dir_, error);
  }
  ScoreFileDir(const ScoreFileDir&) = delete;
  ScoreFileDir& operator=(const ScoreFileDir&) = delete;

  // Puts the original file back after a game over has rewritten it.
  void Restore() const {
    std::FILE* file = std::fopen("scores.bin", "wb");
    std::fwrite(bytes_.data(), 1, bytes_.size(), file);
    std::fclose(file);
  }

 private:
  static std::string ReadBytes() {
    std::string bytes(static_cast<std::size_t>(fs::file_size("scores.bin")), '\0');
    std::FILE* file = std::fopen("scores.bin", "rb");
    const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    bytes.resize(read);
    return bytes;
  }

  fs::path previous_;
  fs::path dir_;
  std::string bytes_;
};

// A fresh virtual platform for one run of a modal screen, with no limit on virtual time.
struct VirtualConsole {
  VirtualConsole() {
    platform::Install(&platform);
    CaptureConsole();
    platform.SetTimeLimit(std::numeric_limits<std::int64_t>::max() / 2);
    g_console->SetWrapAtEol(false);
  }
  ~VirtualConsole() {
    platform::ResetConsoleStreams();
    platform::Install(nullptr);
  }
  platform::VirtualPlatform platform;
};

void BM_SortScores(benchmark::State& state) {
  const std::vector<ScoreRecord> table = RandomTable(static_cast<std::size_t>(state.range(0)));
  const int order = static_cast<int>(state.range(1));
  for (auto _ : state) {
    std::vector<ScoreRecord> list = table;
    SortScores(list, order);
    benchmark::DoNotOptimize(list.data());
  }
}
BENCHMARK(BM_SortScores)
    ->ArgsProduct({{1'000, 20'000, 200'000}, {ByScoreDescending, ByScoreAscending, ByNameAscending,
                                              ByNameDescending}})
    ->Unit(benchmark::kMillisecond);

// The browser opened on the file (it loads it and shows the table high to low) and left
// with Escape.
void BM_BrowserOpen(benchmark::State& state) {
  ScoreFileDir dir(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    VirtualConsole console;
    console.platform.TapAt(console.platform.Now() + 200, platform::VK_ESCAPE);
    MenuState menu;
    menu.ShowHighScores();
  }
}
BENCHMARK(BM_BrowserOpen)->Arg(200'000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The game over of one game: the file loaded, the game added, sorted, shown and saved, then
// the key at the prompt.
void BM_GameOver(benchmark::State& state) {
  ScoreFileDir dir(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    dir.Restore();
    VirtualConsole console;
    {
      GameState game;
      DeleteObjects(g_objects);
      auto* ship = new Nemo(50, 26, " / \\\n<[^]>", 11, 0, "Pilot7");
      ship->score = 24'990;
      g_objects.push_back(ship);
      console.platform.TypeOnWait(" ");
      state.ResumeTiming();
      game.Exit();
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GameOver)->Arg(200'000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
