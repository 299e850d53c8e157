// The regression games: real games played in a terminal and recorded (held keys, bosses,
// deaths, the high-score browser and exports), each replayed to the scores it was recorded
// with. A change that makes one of them come out otherwise changes how the game plays.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "console/program.h"
#include "platform/recording_format.h"
#include "platform/replay_platform.h"
#include "support/scoped_work_dir.h"
#include "support/virtual_console_test.h"

using namespace platform;

namespace {

struct Game {
  const char* file;  // in tests/recordings
  std::vector<GameResult> games;
};

// The version a recording names: these are replayed by whatever version the tree is at.
std::string RecordedVersion(const std::string& bytes) {
  const std::size_t start = bytes.find("\nprogram ");
  if (start == std::string::npos) return {};
  const std::size_t end = bytes.find('\n', start + 1);
  return bytes.substr(start + 9, end - start - 9);
}

TEST(RegressionGamesTest, EachRecordedGameReplaysToItsScores) {
  const Game games[] = {
      // Nemo through three waves and their mid-bosses to the first boss, with frozen and
      // powerless enemies; then both cheats off, and the boss wins. The browser in another
      // order, and an export of the one record.
      {"boss-wave-death-browser-export.rec", {{"Kestrel", "Nemo", 80809, 190}}},
      // A game lost to the enemies, with keypad side shots and a jump, and the score table
      // of the game above; the browser in two orders, an export of both records, the help.
      {"death-two-orders-export.rec", {{"Mira", "Falcon", 0, 24}}},
      // An empty call sign (a random one), points for nothing, the game left with Esc; in
      // a terminal of 80 x 30.
      {"random-call-sign-cheat-escape.rec", {{"Orixi", "Valkyrie", 148455, 26}}},
  };
  for (const Game& game : games) {
    SCOPED_TRACE(game.file);
    ScopedWorkDir dir;
    ResetProcessState();
    const std::string bytes = ReadFileBytes(std::string(VARNHOLT_RECORDINGS_DIR) + "/" + game.file);
    auto parsed = recording::ParseRecording(bytes, RecordedVersion(bytes));
    ASSERT_TRUE(std::holds_alternative<recording::Recording>(parsed)) << std::get<std::string>(parsed);
    const auto& recording = std::get<recording::Recording>(parsed);
    ASSERT_TRUE(recording.finished);
    ReplayPlatform replay(recording, nullptr);
    try {
      RunProgram(replay);
      replay.ProgramEnded();
    } catch (const ReplayStop& stop) {
      ADD_FAILURE() << stop.what();
    }
    EXPECT_EQ(replay.Games(), game.games);
    ResetProcessState();
  }
}

}  // namespace
