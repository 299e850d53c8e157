// The whole program from its entry point, headless and seeded, in a fresh working directory:
// a game flown to its end, then the high-score browser and an export, then EXIT; the files
// it leaves behind are checked byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "console/base_state.h"
#include "console/program.h"
#include "platform/virtual/virtual_platform.h"
#include "platform/virtual_keys.h"
#include "support/scoped_work_dir.h"
#include "support/virtual_console_test.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// One score-file record, encoded by hand: name and ship NUL-filled, little-endian numbers.
std::string RecordBytes(const std::string& name, const std::string& ship, std::int32_t score,
                        std::int32_t time) {
  std::string bytes(52, '\0');
  bytes.replace(0, name.size(), name);
  bytes.replace(32, ship.size(), ship);
  const auto put = [&bytes](std::size_t at, std::int32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
      bytes[at + i] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
    }
  };
  put(44, score);
  put(48, time);
  return bytes;
}

}  // namespace

class ProgramScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProcessState(); }
  void TearDown() override { ResetProcessState(); }

  // Taps and typed lines one after another, 100 ms apart, from `at_` on.
  void Tap(int vk) { platform_.TapAt(at_ += 100, vk); }
  void Type(const std::string& text) { platform_.TypeAt(at_ += 100, text); }

  // Back at the menu after the game over, with Falcon still highlighted: OPTIONS, the
  // browser, "Name A-Z", an export of five records as "top", back, back, EXIT.
  void ScriptAfterGame(std::int64_t now) {
    at_ = now + 2000;  // past the menu's loading bar
    Tap(VK_DOWN);
    Tap(VK_DOWN);
    Tap(VK_RETURN);  // OPTIONS
    Tap(VK_RETURN);  // HighScores
    at_ += 200;      // the browser's opening pause
    Tap(VK_RIGHT);
    Tap(VK_RIGHT);
    Tap(VK_RETURN);  // Name A-Z
    Tap('S');
    Type("5\n");
    Type("top\n");
    Type(" ");  // the prompt after the export
    Tap(VK_LEFT);
    Tap(VK_LEFT);
    Tap(VK_LEFT);
    Tap(VK_RETURN);  // BACK
    at_ += 200;
    Tap(VK_UP);
    Tap(VK_RETURN);  // Back to the menu, which shows OPTIONS highlighted
    at_ += 200;
    Tap(VK_DOWN);
    Tap(VK_RETURN);  // EXIT
  }

  ScopedWorkDir dir_;
  VirtualPlatform platform_;
  std::int64_t at_ = 0;
};

TEST_F(ProgramScenarioTest, GameThenHighScoreExportThenExit) {
  const std::string earlier =
      RecordBytes("Mara", "Nemo", 9000, 300) + RecordBytes("Cole", "Falcon", 4000, 150) +
      RecordBytes("ann", "Falcon", 2500, 90) + RecordBytes("Zed", "Nemo", 700, 60) +
      RecordBytes("Dax", "Valkyrie", 100, 40) + RecordBytes("bob", "Valkyrie", 50, 20);
  WriteFileBytes("scores.bin", earlier);

  // Falcon from the menu; the keys come after the start-up prompt and the loading bar.
  platform_.TypeOnWait(" ");  // the prompt after the start-up demonstration
  platform_.TapAt(2000, VK_DOWN);
  platform_.TapAt(2100, VK_RETURN);
  platform_.TypeOnWait("Ace\n");  // the call sign
  // A few seconds of fire early in the game, then the ship is left to the enemies.
  platform_.KeyDownAt(6000, VK_SPACE);
  platform_.KeyUpAt(9000, VK_SPACE);
  platform_.TapAt(10000, VK_F2);  // points for nothing, so the record has a score
  platform_.TypeOnWait(" ");      // the game-over prompt

  // The menu's return after the game starts the rest of the script.
  bool gameSeen = false;
  std::function<void()> watch = [&] {
    if (g_currentState != nullptr && g_currentState == g_states[1]) gameSeen = true;
    if (gameSeen && g_currentState == g_states[0]) {
      ScriptAfterGame(platform_.Now());
      return;
    }
    platform_.CallAt(platform_.Now() + 250, watch);
  };
  platform_.CallAt(250, watch);
  platform_.SetTimeLimit(30LL * 60 * 1000);

  int exitCode = -1;
  ASSERT_NO_THROW(exitCode = RunProgram(platform_)) << "stuck at virtual ms " << platform_.Now();
  EXPECT_EQ(exitCode, 0);
  ASSERT_TRUE(gameSeen);

  std::set<std::string> files;
  for (const auto& entry : fs::directory_iterator("."))
    files.insert(entry.path().filename().string());
  // The two lock files stay beside the files that copies of the game share.
  EXPECT_EQ(files, (std::set<std::string>{"Settings.txt", "Settings.txt.lock", "scores.bin",
                                          "scores.bin.lock", "ships1.txt", "top.txt"}));

  EXPECT_EQ(ReadFileBytes("Settings.txt"), "1\nAce\n0");
  EXPECT_EQ(ReadFileBytes("ships1.txt"),
            "1\n3\n"
            " / \\\n |^| \n<[|]>\t10\t26\t10\t0\tValkyrie\n"
            "  | |   \n / ^ \\ \n<[|_|]>\t30\t26\t12\t0\tFalcon\n"
            " / \\\n<[^]>\t50\t26\t11\t0\tNemo\n");
  // The game's own record: its score and time follow from the seed and the script (the
  // points-for-nothing cheat stays on from ten seconds in), and it sorts to the top.
  const std::string game = RecordBytes("Ace", "Falcon", 150700, 27);
  EXPECT_EQ(ReadFileBytes("scores.bin"),
            game + RecordBytes("Mara", "Nemo", 9000, 300) +
                RecordBytes("Cole", "Falcon", 4000, 150) + RecordBytes("ann", "Falcon", 2500, 90) +
                RecordBytes("Zed", "Nemo", 700, 60) + RecordBytes("Dax", "Valkyrie", 100, 40) +
                RecordBytes("bob", "Valkyrie", 50, 20));
  // Name A-Z puts capitals first, so "Zed" comes before "ann" and "bob" is not among five.
  EXPECT_EQ(ReadFileBytes("top.txt"),
            "Ace\tFalcon\t150700\t27\r\n"
            "Cole\tFalcon\t4000\t150\r\n"
            "Dax\tValkyrie\t100\t40\r\n"
            "Mara\tNemo\t9000\t300\r\n"
            "Zed\tNemo\t700\t60\r\n");
}
