// The high-score browser: the table in four orders, the item colours, the key latch, and the
// text export with its prompts, its failures and its recovery from bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/settings_file.h"
#include "game/ship_file.h"
#include "menu/menu_state.h"
#include "platform/cp437.h"
#include "platform/virtual_keys.h"
#include "platform/whole_file.h"
#include "scores/score_export.h"
#include "scores/score_file.h"
#include "support/scoped_work_dir.h"
#include "support/virtual_console_test.h"

namespace fs = std::filesystem;
using platform::VK_ESCAPE;
using platform::VK_LEFT;
using platform::VK_RETURN;
using platform::VK_RIGHT;

namespace {

constexpr int kItemRow = 35;
constexpr int kItemColumns[5] = {7, 22, 37, 52, 67};

// Three games saved out of order, with distinct names and scores so every order is exact.
std::vector<ScoreRecord> ThreeGames() {
  return {MakeScoreRecord("Ace", "Falcon", 1234, 95), MakeScoreRecord("Bea", "Nemo", 500, 30),
          MakeScoreRecord("cat", "Valkyrie", 7000, 200)};
}

// Code-page-437 text as the screen shows it.
std::string Utf8(const std::string& cp437) {
  std::string text;
  for (const char c : cp437) platform::AppendUtf8(text, platform::Cp437ToUnicode(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

class HighScoreBrowserTest : public VirtualConsoleTest {
 protected:
  void SetUp() override {
    VirtualConsoleTest::SetUp();
    Restart();
  }
  // A fresh console and script, for each case of a table.
  void Restart() {
    UsePlatform({80, 40}, {80, 40});
    Screen().SetWrapAtEol(false);
    // A browser that never leaves would otherwise poll for a virtual day.
    Platform().SetTimeLimit(60'000);
    at_ = 150;
  }

  // Script steps, 50 ms apart, from after the browser's opening pause on.
  void Tap(int vk) { Platform().TapAt(Step(), vk); }
  void Check(std::function<void()> check) { Platform().CallAt(Step(), std::move(check)); }
  // An export: S, then the count and the file name typed at their prompts; `atPause` runs
  // while the closing prompt waits, which a key then ends.
  void Export(
      const std::string& count, const std::string& name, std::function<void()> atPause = [] {}) {
    Tap('S');
    Platform().TypeAt(Step(), count + "\n");
    Platform().TypeAt(Step(), name + "\n");
    const std::int64_t at = Step();
    Platform().CallAt(at, std::move(atPause));
    Platform().TypeAt(at, " ");
  }
  void Browse() { menu_.ShowHighScores(); }

  // The foreground of each of the five items.
  std::vector<int> ItemColours() const {
    std::vector<int> colours;
    for (int column : kItemColumns) colours.push_back(AttrAt(column + 1, kItemRow) & 0x0F);
    return colours;
  }
  // The names shown on the first `rows` table rows.
  std::vector<std::string> TableNames(int rows) const {
    std::vector<std::string> names;
    for (int i = 0; i < rows; ++i) {
      std::string text = TextAt(11, 9 + i, 25);
      names.push_back(text.substr(0, text.find(' ')));
    }
    return names;
  }

  ScopedWorkDir dir_;
  MenuState menu_;
  std::int64_t at_ = 150;  // virtual time of the last script step

 private:
  std::int64_t Step() { return at_ += 50; }
};

TEST_F(HighScoreBrowserTest, OpensHighToLowAtOnceAndNeverWritesTheScoreFile) {
  std::vector<ScoreRecord> games;
  for (int i = 0; i < 12; ++i) {
    const int score = (i * 7) % 12 * 1000 + 10;  // every score once, out of order
    games.push_back(MakeScoreRecord("Pilot" + std::to_string(score / 1000), "Nemo", score, 60 + i));
  }
  SaveScores(games);
  const std::string fileBefore = ReadFileBytes("scores.bin");

  Check([&] {
    EXPECT_EQ(TextAt(24, 31, 34), "total of 12 scores, showing top 20");
    EXPECT_EQ(TextAt(kItemColumns[1], kItemRow, 12), "<Scores 9-1>");
    EXPECT_EQ(ItemColours(), (std::vector<int>{8, 14, 8, 8, 8}));
    EXPECT_EQ(TextAt(9, 5, 62), "-----------------=========== SCORES  ============-------------");
    for (int rank = 1; rank <= 12; ++rank) {
      const std::string name = "Pilot" + std::to_string(12 - rank);
      EXPECT_EQ(TextAt(11, 8 + rank, static_cast<int>(name.size()) + 1), name + " ") << rank;
    }
    // Rank 9 and rank 10 both leave the name in column 11.
    EXPECT_EQ(TextAt(6, 17, 5), "9.   ");
    EXPECT_EQ(TextAt(6, 18, 5), "10.  ");
    EXPECT_EQ(TextAt(6, 21, 3), "   ");
    ExpectGoldenScreen("browser", Screen().Dump());
  });
  Tap(VK_ESCAPE);
  Browse();

  EXPECT_EQ(menu_.selection, 0);
  EXPECT_TRUE(menu_.keyHeld);
  EXPECT_EQ(TextAt(0, 35, 80), std::string(80, ' '));
  EXPECT_EQ(ReadFileBytes("scores.bin"), fileBefore);
}

// Each order applied from its item; once the cursor moves on, only that item is dim yellow.
TEST_F(HighScoreBrowserTest, AScoreFileThatCannotBeReadIsSaidSoBelowTheCount) {
  fs::create_directory("scores.bin");
  Tap(platform::VK_ESCAPE);
  std::string count, problem;
  int colour = -1;
  Platform().CallAt(180, [&] {
    count = TextAt(24, 31, 33);
    problem = TextAt(24, 32, 48);
    colour = AttrAt(24, 32) & 0x0F;
  });
  Browse();
  EXPECT_EQ(count, "total of 0 scores, showing top 20");
  EXPECT_EQ(problem, "scores.bin could not be read: not a regular file");
  EXPECT_EQ(colour, ColourLightRed);
}

TEST_F(HighScoreBrowserTest, EachOrderShowsItsTableAndColoursItsItem) {
  struct Case {
    int item;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {1, {"Zed", "ace", "alpha", "Bob"}},
      {2, {"Bob", "alpha", "ace", "Zed"}},
      {3, {"Bob", "Zed", "ace", "alpha"}},  // capitals before small letters
      {4, {"alpha", "ace", "Zed", "Bob"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Restart();
    SaveScores({MakeScoreRecord("alpha", "Nemo", 5, 1), MakeScoreRecord("Zed", "Nemo", 9, 1),
                MakeScoreRecord("Bob", "Nemo", 1, 1), MakeScoreRecord("ace", "Nemo", 7, 1)});
    for (int i = 1; i < c.item; ++i) Tap(VK_RIGHT);
    Tap(VK_RETURN);
    Tap(VK_LEFT);
    Check([&] {
      EXPECT_EQ(TableNames(4), c.names);
      std::vector<int> colours(5, 8);
      colours[static_cast<std::size_t>(c.item)] = 6;
      colours[static_cast<std::size_t>(c.item - 1)] = 14;
      EXPECT_EQ(ItemColours(), colours);
    });
    Tap(VK_ESCAPE);
    Browse();
  }
}

TEST_F(HighScoreBrowserTest, HeldRightMovesOneItemAndTheSelectionWraps) {
  SaveScores(ThreeGames());
  Platform().KeyDownAt(200, VK_RIGHT);
  Platform().CallAt(400, [&] { EXPECT_EQ(TextAt(37, kItemRow, 12), "<Scores 1-9>"); });
  Platform().KeyUpAt(450, VK_RIGHT);
  at_ = 450;
  Tap(VK_LEFT);
  Tap(VK_LEFT);
  Tap(VK_LEFT);
  Check([&] { EXPECT_EQ(TextAt(67, kItemRow, 10), "<Name Z-A>"); });
  Tap(VK_RIGHT);
  Check([&] {
    EXPECT_EQ(TextAt(7, kItemRow, 7), "<BACK> ");
    EXPECT_EQ(ItemColours(), (std::vector<int>{14, 6, 8, 8, 8}));
  });
  Tap(VK_ESCAPE);
  Browse();
}

TEST_F(HighScoreBrowserTest, ExportWritesTabSeparatedLinesInTheChosenOrder) {
  struct Case {
    const char* what;
    int rightPresses;  // from "Scores 9-1"
    std::string count;
    std::string name;
    std::string file;
    std::string bytes;
  };
  const std::string cat = "cat\tValkyrie\t7000\t200\r\n";
  const std::string ace = "Ace\tFalcon\t1234\t95\r\n";
  const std::string bea = "Bea\tNemo\t500\t30\r\n";
  const Case cases[] = {
      {"high to low", 0, "2", "scores", "scores.txt", cat + ace},
      {"low to high", 1, "3", "low", "low.txt", bea + ace + cat},
      {"name Z to A", 3, "3", "za", "za.txt", cat + bea + ace},
      {"count above total", 0, "25", "all", "all.txt", cat + ace + bea},
      {"count 0", 0, "0", "none", "none.txt", ""},
      {"negative count", 0, "-4", "neg", "neg.txt", ""},
      {"count above the largest int", 0, "99999999999", "huge", "huge.txt", cat + ace + bea},
      {"count below the smallest int", 0, "-99999999999", "tiny", "tiny.txt", ""},
      // Typed letters are code-page-437 bytes; the file is named in UTF-8, its lines keep them.
      {"a letter outside ASCII", 0, "1", "caf\x82", "caf\xc3\xa9.txt", cat},
      {"name of nothing", 0, "1", "", ".txt", cat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    SaveScores(ThreeGames());
    for (int i = 0; i < c.rightPresses; ++i) Tap(VK_RIGHT);
    Export(c.count, c.name, [&] {
      EXPECT_EQ(TextAt(10, 20, 50), "How many records would you like to save? (0 - 3) :");
      const std::string shown = Utf8(c.name);
      EXPECT_EQ(TextAt(10, 21, 17) + TextAt(27, 21, 15).substr(0, shown.size()),
                "File name to use " + shown);
      const auto lines = static_cast<int>(std::count(c.bytes.begin(), c.bytes.end(), '\n'));
      if (lines > 0) {
        EXPECT_EQ(TextAt(9, 5, 3), c.bytes.substr(0, 3));
      }
      EXPECT_EQ(TextAt(0, 7 + lines, 14), "record written");
    });
    Tap(VK_ESCAPE);
    Browse();
    const fs::path file(std::u8string(c.file.begin(), c.file.end()));  // UTF-8 on every system
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(ReadFileBytes(file), c.bytes);
    fs::remove(file);
  }
}

// A count that is not a number and a name of more than 99 characters each spoil only their
// own answer: the prompts after them read what is typed there.
TEST_F(HighScoreBrowserTest, BadCountAndOverlongNameLeaveLaterPromptsWorking) {
  SaveScores(ThreeGames());
  const std::string longName(120, 'n');
  Export("many", "first");
  Export("2", longName);
  Export("1", "third");
  Tap(VK_ESCAPE);
  Browse();
  EXPECT_EQ(ReadFileBytes("first.txt"), "");
  EXPECT_EQ(ReadFileBytes(std::string(99, 'n') + ".txt"),
            "cat\tValkyrie\t7000\t200\r\nAce\tFalcon\t1234\t95\r\n");
  EXPECT_EQ(ReadFileBytes("third.txt"), "cat\tValkyrie\t7000\t200\r\n");
}

TEST_F(HighScoreBrowserTest, ExportWithBackSelectedAsksThenLeavesWritingNothing) {
  SaveScores(ThreeGames());
  Tap(VK_LEFT);
  Export("3", "nothing");
  Browse();  // returns without Escape
  EXPECT_EQ(menu_.selection, 0);
  EXPECT_TRUE(menu_.keyHeld);
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator("."))
    files.push_back(entry.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"scores.bin"});
}

TEST_F(HighScoreBrowserTest, ExportThatIsNotWrittenSaysSoNamingTheFile) {
  struct Case {
    std::string typed;
    std::string message;
  };
  const std::string refused = " was not written: a file name must not contain / \\ or :";
  const Case cases[] = {
      {"blocked", "could not write blocked.txt"},  // a directory of that name is in the way
      // The game's own files, in any case.
      {"Settings", "could not write Settings.txt"},
      {"settings", "could not write settings.txt"},
      {"ships1", "could not write ships1.txt"},
      {"SHIPS1", "could not write SHIPS1.txt"},
      {"../up", "../up.txt" + refused},           {"sub/inner", "sub/inner.txt" + refused},
      {"sub\\inner", "sub\\inner.txt" + refused}, {"c:up", "c:up.txt" + refused},
  };
  fs::create_directory("blocked.txt");
  fs::create_directory("sub");
  SaveScores(ThreeGames());
  WriteShipFile(1);
  SaveSettings(2, "Ace", false);
  const std::string shipFile = ReadFileBytes("ships1.txt");
  const std::string settingsFile = ReadFileBytes("Settings.txt");
  for (const Case& c : cases) {
    Export("3", c.typed, [&, c] {
      EXPECT_EQ(TextAt(0, 7, static_cast<int>(c.message.size())), c.message);
      EXPECT_EQ(TextAt(0, 8, 14), std::string(14, ' '));  // no "record written"
      EXPECT_EQ(TextAt(9, 5, 3), "   ");                  // and no lines echoed
    });
  }
  Tap(VK_ESCAPE);
  Browse();
  EXPECT_TRUE(fs::is_empty("blocked.txt"));
  EXPECT_EQ(ReadFileBytes("ships1.txt"), shipFile);
  EXPECT_EQ(ReadFileBytes("Settings.txt"), settingsFile);
  EXPECT_TRUE(fs::is_empty("sub"));
  EXPECT_FALSE(fs::exists("../up.txt"));
  EXPECT_FALSE(fs::exists("sub\\inner.txt"));
  EXPECT_FALSE(fs::exists("c:up.txt"));
}

// A letter the code page lacks reaches the prompt as the substitute byte (every backend types
// it so): the table is not written under the name without it.
TEST_F(HighScoreBrowserTest, NameWithALetterOutsideTheCodePageIsRefusedNotShortened) {
  SaveScores(ThreeGames());
  const std::string message = "could not write ab" + Utf8("\x1a\x1a") + ".txt";
  Export("3", "ab\x1a\x1a", [&] {
    EXPECT_EQ(TextAt(0, 7, 24), message);
    EXPECT_EQ(TextAt(9, 5, 3), "   ");  // no lines echoed
  });
  Tap(VK_ESCAPE);
  Browse();
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(".")) files.push_back(entry.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"scores.bin"});
}

TEST_F(HighScoreBrowserTest, ExportThroughALinkReplacesWhatItLeadsTo) {
  SaveScores(ThreeGames());
  fs::create_directory("kept");
  WriteFileBytes("kept/table.txt", "old");
  fs::permissions("kept/table.txt", fs::perms::owner_read | fs::perms::owner_write);
  std::error_code error;
  fs::create_symlink("kept/table.txt", "table.txt", error);
  if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
  Export("1", "table");
  Tap(VK_ESCAPE);
  Browse();
  EXPECT_TRUE(fs::is_symlink("table.txt"));
  EXPECT_EQ(ReadFileBytes("kept/table.txt"), "cat\tValkyrie\t7000\t200\r\n");
  EXPECT_EQ(fs::status("kept/table.txt").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// Names Windows cannot hold: devices in any case, with or without an extension, and the
// characters its file names exclude. The export refuses them on Windows.
TEST(ExportNameTest, WindowsFileNames) {
  struct Case {
    const char* name;
    bool allowed;
  };
  const Case cases[] = {
      {"scores.txt", true},    {".txt", true},         {"caf\x82.txt", true},
      {"console.txt", true},   {"com10.txt", true},    {"lpt0.txt", true},
      {"nul.txt", false},      {"NUL.txt", false},     {"con.txt", false},
      {"Aux.txt", false},      {"prn.txt", false},     {"com1.txt", false},
      {"COM9.txt", false},     {"lpt1.txt", false},    {"lpt9.txt", false},
      {"nul.tar.txt", false},  {"nul .txt", false},    {"a<b.txt", false},
      {"a>b.txt", false},      {"a\"b.txt", false},    {"a|b.txt", false},
      {"a?.txt", false},       {"*.txt", false},       {"tab\there.txt", false},
      {"\x1f.txt", false},    {"nul", false},         {"com1", false},
      // The superscript two is code page 437's only superscript digit.
      {"COM\xfd.txt", false}, {"lpt\xfd", false},      {"con\xfd.txt", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWindowsFileName(c.name), c.allowed) << c.name;
}

// The export applies those rules exactly where the file layer says they hold: "nul.txt" is a
// file on POSIX and the null device on Windows.
TEST(ExportNameTest, DeviceNameIsRefusedWhereWindowsRulesHold) {
  ScopedWorkDir dir;
  std::ostringstream echo;
  const bool windows = platform::FileNamesFollowWindowsRules();
  EXPECT_EQ(ExportScores("nul.txt", {MakeScoreRecord("A", "Nemo", 1, 1)}, 1, echo), !windows);
  EXPECT_EQ(std::filesystem::exists("nul.txt"), !windows);
}
