// The end of a game: the record added to scores.bin and the top-20 table over the backdrop.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "game/game_state.h"
#include "objects/nemo.h"
#include "platform/system.h"
#include "platform/virtual_keys.h"
#include "scores/score_file.h"
#include "support/failing_save.h"
#include "support/scoped_work_dir.h"
#include "support/unprivileged_user.h"
#include "support/virtual_console_test.h"

class GameOverTest : public VirtualConsoleTest {
 protected:
  void SetUp() override {
    VirtualConsoleTest::SetUp();
    Screen().SetWrapAtEol(false);
    state_ = std::make_unique<GameState>();
    auto* ship = new Nemo(50, 26, " / \\\n<[^]>", 11, 0, "Ace");
    ship->score = 5000;
    ship->playTime = 321;
    delete g_objects[0];
    g_objects[0] = ship;
    state_->level = 4;
  }
  void TearDown() override {
    state_.reset();
    VirtualConsoleTest::TearDown();
  }

  // Runs the game over; a key pressed at the prompt lets it return.
  void Exit() {
    Platform().TypeOnWait(" ");
    state_->Exit();
  }

  ScopedWorkDir dir_;
  std::unique_ptr<GameState> state_;
};

TEST_F(GameOverTest, FirstGameEverShowsOneHighlightedEntry) {
  Exit();
  EXPECT_EQ(state_->level, 1);
  const std::vector<ScoreRecord> saved = LoadScores();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(std::filesystem::file_size("scores.bin"), 52u);
  EXPECT_STREQ(saved[0].name, "Ace");
  EXPECT_STREQ(saved[0].ship, "Nemo");
  EXPECT_EQ(saved[0].score, 5000);
  EXPECT_EQ(saved[0].time, 321);
  EXPECT_EQ(TextAt(9, 9, 5), "1.   ");
  EXPECT_EQ(TextAt(14, 9, 56), "Ace" + std::string(22, ' ') + "Nemo" + std::string(11, ' ') +
                                   "5000" + std::string(7, ' ') + "321 s");
  EXPECT_EQ(AttrAt(9, 9), 0x0E);
  EXPECT_EQ(TextAt(9, 10, 3), "   ");
}

TEST_F(GameOverTest, TopTwentyTableOfTwentySixGames) {
  std::vector<ScoreRecord> earlier;
  for (int i = 0; i < 25; ++i) {
    earlier.push_back(MakeScoreRecord(std::string("Pilot") + static_cast<char>('A' + i), "Valkyrie",
                                      9000 - i * 300, 60 + i));
  }
  earlier[3] = MakeScoreRecord("Ace", "Falcon", 5000, 40);  // the same pilot and score
  earlier[4] = MakeScoreRecord("Bea", "Nemo", 5000, 41);    // the same score only
  earlier[6] = MakeScoreRecord("Ace", "Nemo", 7777, 42);    // the same pilot only
  SaveScores(earlier);
  Platform().TypeAt(0, "xy");  // keys still waiting when the ship was lost
  Exit();

  const std::vector<ScoreRecord> saved = LoadScores();
  ASSERT_EQ(saved.size(), 26u);
  for (std::size_t i = 1; i < saved.size(); ++i) EXPECT_GE(saved[i - 1].score, saved[i].score) << i;

  EXPECT_EQ(TextAt(37, 33, 9), "GAME OVER");
  EXPECT_EQ(AttrAt(37, 33), 0x0F);
  EXPECT_EQ(TextAt(14, 7, 49), "----------======= TOP 20 SCORES ============-----");
  EXPECT_EQ(AttrAt(14, 7), 0x07);
  EXPECT_EQ(TextAt(8, 8, 4), "╔══N");  // the column titles cover the box's top edge
  EXPECT_EQ(AttrAt(8, 8), 0x0F);
  EXPECT_EQ(AttrAt(11, 8), 0x07);
  EXPECT_EQ(TextAt(70, 8, 1), "╗");
  EXPECT_EQ(TextAt(8, 29, 1), "╚");

  int highlighted = 0;
  for (int rank = 1; rank <= 20; ++rank) {
    const int row = 8 + rank;
    const ScoreRecord& shown = saved[static_cast<std::size_t>(rank - 1)];
    std::string prefix = std::to_string(rank) + (rank <= 9 ? ".   " : ".  ");
    EXPECT_EQ(TextAt(9, row, 5), prefix) << rank;
    EXPECT_EQ(TextAt(14, row, static_cast<int>(std::strlen(shown.name))), shown.name) << rank;
    const bool thisGame = shown.score == 5000 && std::string(shown.name) == "Ace";
    EXPECT_EQ(AttrAt(14, row), thisGame ? 0x0E : 0x08) << rank;
    highlighted += thisGame ? 1 : 0;
    EXPECT_EQ(TextAt(8, row, 1), "║") << rank;
  }
  EXPECT_EQ(highlighted, 2);
  EXPECT_EQ(TextAt(9, 29, 3), "═══");  // no 21st entry

  // The prompt waited for the key pressed at it, not for the ones typed before.
  EXPECT_EQ(TextAt(25, 35, 5), "Press");
  EXPECT_EQ(AttrAt(25, 35), 0x0F);
  EXPECT_FALSE(platform::KbHit());

  ExpectGoldenScreen("game_over", Screen().Dump());
}

TEST_F(GameOverTest, UnwritableScoreFileStillShowsTheTableAndSaysSo) {
  SaveScores({MakeScoreRecord("Old", "Nemo", 100, 1)});
  std::string reason;
  {
    ScopedFailingSave full("scores.bin", 60);  // as a full disk: two records do not fit
    if (!full.Active()) GTEST_SKIP() << "no failing save here";
    reason = full.Reason();
    Exit();
  }
  EXPECT_EQ(TextAt(14, 9, 3), "Ace");
  EXPECT_EQ(TextAt(14, 10, 3), "Old");
  EXPECT_EQ(TextAt(14, 30, 32), "This game could not be recorded:");
  const std::string why = "scores.bin could not be written: " + reason;
  EXPECT_EQ(TextAt(14, 31, static_cast<int>(why.size())), why);
  EXPECT_EQ(AttrAt(14, 30) & 0x0F, 0x0C);
  ASSERT_EQ(LoadScores().size(), 1u);
  EXPECT_STREQ(LoadScores()[0].name, "Old");
}

// A score file that exists but cannot be read is not saved over: its records stay, the
// player is told, and the table shows what was read (this game alone).
TEST_F(GameOverTest, ScoreFileThatCannotBeReadIsKept) {
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string reason;
  };
  const Case cases[] = {
      {"a directory", [] { std::filesystem::create_directory("scores.bin"); },
       "not a regular file"},
#ifndef _WIN32
      {"unreadable", [] {
         SaveScores({MakeScoreRecord("Old", "Nemo", 100, 1)});
         std::filesystem::permissions("scores.bin", std::filesystem::perms::none);
       }, "Permission denied"},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto check = [&] {
      c.make();
      const auto kind = std::filesystem::status("scores.bin").type();
      Exit();
      EXPECT_EQ(std::filesystem::status("scores.bin").type(), kind);
      EXPECT_EQ(TextAt(14, 9, 3), "Ace");
      EXPECT_EQ(TextAt(9, 10, 5), "     ");
      EXPECT_EQ(TextAt(14, 30, 32), "This game could not be recorded:");
      const std::string why = "scores.bin could not be read: " + c.reason;
      EXPECT_EQ(TextAt(14, 31, static_cast<int>(why.size())), why);
      std::filesystem::permissions("scores.bin", std::filesystem::perms::owner_all);
      std::filesystem::remove_all("scores.bin");
    };
#ifndef _WIN32
    AsUnprivilegedUser(check);  // root reads every file
#else
    check();
#endif
  }
}
