// Two copies of the real program in one working directory, each in its own pseudo-terminal,
// as the launcher runs every copy a player starts: games ended together are both recorded.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scores/score_file.h"
#include "pilot.h"
#include "vterm_program.h"

namespace {

constexpr int kDeadlineMs = 30'000;  // generous: sanitizer builds on a busy machine

// One copy of the program as a legacy terminal's player drives it.
class Copy : public VtermProgram {
 public:
  // Runs in `dir`, or in a working directory of its own when it is empty.
  explicit Copy(const std::filesystem::path& dir = {})
      : VtermProgram({80, 40}, "varnholt-copies", kDeadlineMs, 0) {
    Start({.file = VARNHOLT_BINARY,
           .argv = {"varnholt"},
           .environment = {{"TERM", "xterm-256color"}, {"COLORTERM", std::nullopt}},
           .dir = dir});
  }
};

// Takes in what every copy wrote until `condition` holds, so none of them waits on a full
// terminal meanwhile; false at the deadline.
bool PumpAll(const std::vector<Copy*>& copies, const std::function<bool()>& condition) {
  const std::int64_t deadline = NowMs() + kDeadlineMs;
  while (!condition()) {
    if (NowMs() > deadline) return false;
    bool any = false;
    for (Copy* copy : copies) any = copy->Pump(0) || any;
    if (!any) copies.front()->Pump(5);
  }
  return true;
}

bool AllShow(const std::vector<Copy*>& copies, std::string_view text) {
  for (const Copy* copy : copies) {
    if (!copy->Shows(text)) return false;
  }
  return true;
}

// The score file's operations work in the working directory: this one, for a while.
class InDirectory {
 public:
  explicit InDirectory(const std::filesystem::path& dir) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InDirectory() { std::filesystem::current_path(previous_); }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

// A table of `count` earlier games, best first, all better than a game just begun.
void WriteLongTable(const std::filesystem::path& dir, int count) {
  std::vector<ScoreRecord> records;
  for (int i = 0; i < count; ++i) {
    records.push_back(MakeScoreRecord("Earlier" + std::to_string(i), "Nemo", 1'000'000 - i, 60));
  }
  InDirectory in(dir);
  ASSERT_TRUE(SaveScores(records));
}

TEST(TwoCopiesTest, GamesEndedTogetherAreBothRecordedInScoreOrder) {
  constexpr int kEarlierGames = 50'000;  // a long history: 2.6 MB
  Copy ann;
  Copy bob(ann.Dir());
  WriteLongTable(ann.Dir(), kEarlierGames);
  ToCallSign(ann, 0, "Ann");
  ToCallSign(bob, 2, "Bob");
  ann.Send("\r");
  bob.Send("\r");
  const std::vector<Copy*> both{&ann, &bob};
  ASSERT_TRUE(PumpAll(both, [&] { return AllShow(both, " fps"); }))
      << ann.Screen().Text() << bob.Screen().Text();
  // Escape at once in both: the two game overs read and replace the table together.
  ann.Send("\x1b");
  bob.Send("\x1b");
  ASSERT_TRUE(PumpAll(both, [&] { return AllShow(both, "GAME OVER"); }))
      << ann.Screen().Text() << bob.Screen().Text();
  // The game over has replaced the file before it shows its prompt.
  ASSERT_TRUE(PumpAll(both, [&] { return AllShow(both, "Press"); }));

  InDirectory in(ann.Dir());
  const ScoreFile file = ReadScoreFile();
  ASSERT_TRUE(file.problem.empty()) << file.problem;
  ASSERT_EQ(file.records.size(), static_cast<std::size_t>(kEarlierGames + 2));
  for (std::size_t i = 1; i < file.records.size(); ++i) {
    ASSERT_GE(file.records[i - 1].score, file.records[i].score) << "out of order at " << i;
  }
  std::vector<std::string> lastTwo{file.records[kEarlierGames].name, file.records[kEarlierGames + 1].name};
  std::sort(lastTwo.begin(), lastTwo.end());
  EXPECT_EQ(lastTwo, (std::vector<std::string>{"Ann", "Bob"}));
  EXPECT_EQ(std::string(file.records[0].name), "Earlier0");
}

}  // namespace
