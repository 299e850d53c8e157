// The score file: the 52-byte record layout, loading and saving, the exchange sort and the
// table line.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "scores/score_file.h"
#include "support/failing_save.h"
#include "support/scoped_work_dir.h"

namespace {

std::string Names(const std::vector<ScoreRecord>& list) {
  std::string names;
  for (const ScoreRecord& r : list) names += r.name;
  return names;
}

std::vector<ScoreRecord> Records(const std::vector<std::pair<const char*, int>>& entries) {
  std::vector<ScoreRecord> list;
  for (const auto& [name, score] : entries) list.push_back(MakeScoreRecord(name, "Nemo", score, 1));
  return list;
}

std::string Line(const ScoreRecord& record) {
  std::ostringstream out;
  WriteScoreLine(out, record);
  return out.str();
}

}  // namespace

TEST(ScoreFileTest, RecordLayoutByteForByte) {
  ScopedWorkDir dir;
  ScoreRecord record = MakeScoreRecord("Ace", "Valkyrie", 0x01020304, -2);
  // Stray bytes after the terminators must not reach the file.
  record.name[10] = 'X';
  record.ship[9] = 'Y';
  SaveScores({record});
  std::string want(52, '\0');
  want.replace(0, 3, "Ace");
  want.replace(32, 8, "Valkyrie");
  want.replace(44, 4, "\x04\x03\x02\x01");
  want.replace(48, 4, "\xfe\xff\xff\xff");
  EXPECT_EQ(ReadFileBytes("scores.bin"), want);

  const std::vector<ScoreRecord> loaded = LoadScores();
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_STREQ(loaded[0].name, "Ace");
  EXPECT_STREQ(loaded[0].ship, "Valkyrie");
  EXPECT_EQ(loaded[0].score, 0x01020304);
  EXPECT_EQ(loaded[0].time, -2);
}

TEST(ScoreFileTest, CallSignsAndShipNamesAreCutToTheirFields) {
  const std::string name31(31, 'a');
  EXPECT_EQ(std::string(MakeScoreRecord(name31, "Nemo", 0, 0).name), name31);
  EXPECT_EQ(std::string(MakeScoreRecord(name31 + "b", "Nemo", 0, 0).name), name31);
  EXPECT_EQ(std::string(MakeScoreRecord("Ace", "Battleship", 0, 0).ship), "Battleshi");
}

TEST(ScoreFileTest, OnlyWholeRecordsAreRead) {
  ScopedWorkDir dir;
  EXPECT_TRUE(LoadScores().empty());  // no file
  WriteFileBytes("scores.bin", "");
  EXPECT_TRUE(LoadScores().empty());
  WriteFileBytes("scores.bin", std::string(51, 'z'));
  EXPECT_TRUE(LoadScores().empty());

  SaveScores(Records({{"A", 1}, {"B", 2}}));
  WriteFileBytes("scores.bin", ReadFileBytes("scores.bin") + "partial");
  EXPECT_EQ(Names(LoadScores()), "AB");
}

TEST(ScoreFileTest, FullTextFieldsFromAForeignFileStayTerminated) {
  ScopedWorkDir dir;
  std::string bytes(52, '\0');
  bytes.replace(0, 32, std::string(32, 'n'));
  bytes.replace(32, 10, std::string(10, 's'));
  bytes.replace(42, 2, "\x7f\x7f");  // pad bytes are never read
  bytes.replace(44, 4, "\x05\x00\x00\x00", 4);
  WriteFileBytes("scores.bin", bytes);
  const std::vector<ScoreRecord> loaded = LoadScores();
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(std::string(loaded[0].name), std::string(32, 'n'));
  EXPECT_EQ(std::string(loaded[0].ship), std::string(10, 's'));
  EXPECT_EQ(loaded[0].score, 5);
}

TEST(ScoreFileTest, FailedSaveLeavesTheOldFileWhole) {
  ScopedWorkDir dir;
  SaveScores(Records({{"A", 3}, {"B", 2}, {"C", 1}}));
  const std::string before = ReadFileBytes("scores.bin");
  {
    ScopedFailingSave full("scores.bin", 100);  // as a full disk: four records do not fit
    if (!full.Active()) GTEST_SKIP() << "no failing save here";
    EXPECT_FALSE(SaveScores(Records({{"W", 9}, {"X", 8}, {"Y", 7}, {"Z", 6}})));
  }
  EXPECT_EQ(ReadFileBytes("scores.bin"), before);
  EXPECT_TRUE(SaveScores(Records({{"Z", 9}})));
  EXPECT_EQ(Names(LoadScores()), "Z");
}

// What cannot be read is told apart from a file that is not there, so that the game over
// does not save over records it could not read.
TEST(ScoreFileTest, FilesThatCannotBeReadAreReportedNotEmptied) {
  struct Case {
    const char* what;
    std::function<bool()> make;  // false when this system cannot make such a file
    bool readable;
  };
  // Sparse: a size the system reports without the disk space for it.
  const auto sized = [](std::uintmax_t size) {
    WriteFileBytes("scores.bin", "");
    std::error_code error;
    std::filesystem::resize_file("scores.bin", size, error);
    return !error;
  };
  const Case cases[] = {
      {"no file", [] { return true; }, true},
      {"empty file", [] { WriteFileBytes("scores.bin", ""); return true; }, true},
      {"a directory", [] { return std::filesystem::create_directory("scores.bin"); }, false},
      {"a 1 TB sparse file", [&] { return sized(std::uintmax_t{1} << 40); }, false},
      {"larger than any real table", [&] { return sized(kScoreFileLimit + 1); }, false},
#ifndef _WIN32
      {"a named pipe", [] { return mkfifo("scores.bin", 0600) == 0; }, false},
#endif
  };
  for (const Case& c : cases) {
    ScopedWorkDir dir;
    if (!c.make()) continue;
    const ScoreFile file = ReadScoreFile();
    EXPECT_EQ(file.problem.empty(), c.readable) << c.what;
    EXPECT_TRUE(file.records.empty()) << c.what;
  }
}

TEST(ScoreFileTest, ALinkToTheScoreFileStaysALink) {
  ScopedWorkDir dir;
  std::filesystem::create_directory("keep");
  SaveScores(Records({{"A", 1}}));
  std::filesystem::rename("scores.bin", "keep/scores.bin");
  std::filesystem::permissions("keep/scores.bin",
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::error_code error;
  std::filesystem::create_symlink("keep/scores.bin", "scores.bin", error);
  if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
  SaveScores(Records({{"B", 2}, {"A", 1}}));
  EXPECT_TRUE(std::filesystem::is_symlink("scores.bin"));
  EXPECT_EQ(Names(LoadScores()), "BA");
  EXPECT_EQ(std::filesystem::status("keep/scores.bin").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(ScoreFileTest, ExchangeSortKeepsItsTieOrder) {
  struct Case {
    std::vector<std::pair<const char*, int>> records;
    int order;
    const char* names;
  };
  const Case cases[] = {
      {{{"A", 7}, {"C", 7}, {"B", 9}}, ByScoreDescending, "BCA"},
      {{{"A", 5}, {"B", 7}, {"C", 9}, {"D", 7}}, ByScoreDescending, "CBDA"},
      {{{"A", 5}, {"B", 7}, {"C", 9}, {"D", 7}}, ByScoreAscending, "ABDC"},
      // Byte order: upper case before lower case, a prefix before its extensions.
      {{{"alpha", 0}, {"Zulu", 0}, {"Al", 0}, {"A", 0}}, ByNameAscending, "AAlZulualpha"},
      {{{"alpha", 0}, {"Zulu", 0}, {"Al", 0}, {"A", 0}}, ByNameDescending, "alphaZuluAlA"},
      {{{"\xe9t\xe9", 0}, {"z", 0}}, ByNameAscending, "z\xe9t\xe9"},
      {{{"B", 1}, {"A", 2}}, 0, "BA"},
  };
  for (const Case& c : cases) {
    std::vector<ScoreRecord> list = Records(c.records);
    SortScores(list, c.order);
    EXPECT_EQ(Names(list), c.names) << "order " << c.order;
  }
}

// Three games under one call sign, two of them with equal scores: where the compared keys are
// equal the exchange sort leaves a pair as it finds it, in every order. The games are told
// apart by their play time.
TEST(ScoreFileTest, EqualKeysKeepTheExchangeSortsOrderInAllFourOrders) {
  const std::vector<ScoreRecord> games{
      MakeScoreRecord("Ace", "Nemo", 300, 1), MakeScoreRecord("Bo", "Nemo", 300, 2),
      MakeScoreRecord("Ace", "Nemo", 500, 3), MakeScoreRecord("Ace", "Nemo", 300, 4)};
  struct Case {
    int order;
    std::vector<int> times;
  };
  for (const Case& c : std::vector<Case>{{ByScoreDescending, {3, 2, 1, 4}},
                                         {ByScoreAscending, {1, 2, 4, 3}},
                                         {ByNameAscending, {1, 3, 4, 2}},
                                         {ByNameDescending, {2, 1, 3, 4}}}) {
    std::vector<ScoreRecord> list = games;
    SortScores(list, c.order);
    std::vector<int> times;
    for (const ScoreRecord& r : list) times.push_back(r.time);
    EXPECT_EQ(times, c.times) << "order " << c.order;
  }
}

namespace {

// The exchange sort as the file format defines it, record by record: the order every faster
// sort must reproduce exactly, ties included.
void ReferenceExchangeSort(std::vector<ScoreRecord>& list, int order) {
  const auto swapNeeded = [order](const ScoreRecord& p, const ScoreRecord& j) {
    switch (order) {
      case ByScoreDescending: return j.score > p.score;
      case ByScoreAscending: return j.score < p.score;
      case ByNameAscending: return std::strcmp(j.name, p.name) < 0;
      case ByNameDescending: return std::strcmp(j.name, p.name) > 0;
      default: return false;
    }
  };
  for (std::size_t p = 0; p + 1 < list.size(); ++p) {
    for (std::size_t j = p + 1; j < list.size(); ++j) {
      if (swapNeeded(list[p], list[j])) std::swap(list[p], list[j]);
    }
  }
}

std::vector<int> Times(const std::vector<ScoreRecord>& list) {
  std::vector<int> times;
  for (const ScoreRecord& r : list) times.push_back(r.time);
  return times;
}

}  // namespace

// Random tables with many equal names and scores, each sorted order after order as the
// browser does, every order starting from what the previous one left. The records are told
// apart by their play time.
TEST(ScoreFileTest, SortMatchesTheExchangeSortOrderAfterOrder) {
  std::mt19937 random(12345);
  const char* names[] = {"Ace", "ace", "Ac", "Bo", "Zed", "\xe9t\xe9", ""};
  for (int table = 0; table < 300; ++table) {
    const auto size = static_cast<std::size_t>(random() % (table < 200 ? 12 : 300));
    const int scores = 1 + static_cast<int>(random() % 6);
    std::vector<ScoreRecord> list;
    for (std::size_t i = 0; i < size; ++i) {
      list.push_back(MakeScoreRecord(names[random() % std::size(names)], "Nemo",
                                     static_cast<int>(random() % static_cast<unsigned>(scores)) * 100 - 100,
                                     static_cast<int>(i)));
    }
    std::vector<ScoreRecord> reference = list;
    std::string orders;
    for (int step = 0; step < 8; ++step) {
      const int order = 1 + static_cast<int>(random() % 4);
      orders += std::to_string(order);
      SortScores(list, order);
      ReferenceExchangeSort(reference, order);
      ASSERT_EQ(Times(list), Times(reference)) << "table " << table << ", orders " << orders;
    }
  }
}

// A hand-made file's name may hold control bytes: the file keeps them, the table's line
// shows '?' for the ones a console would act on (and the glyph for the others), in the
// name's own width, so the row is not broken.
TEST(ScoreFileTest, ControlBytesInTextsKeepTheLineOneRow) {
  ScopedWorkDir dir;
  const std::string name = "A\nB\tC\rD\bE\aF\x1b[2J\x01";
  ASSERT_TRUE(SaveScores({MakeScoreRecord(name, "Ne\nmo", 5, 1)}));
  const std::vector<ScoreRecord> read = LoadScores();
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(std::string(read[0].name), name);
  EXPECT_EQ(Line(read[0]), "A?B?C?D?E?F\x1b[2J\x01" + std::string(25 - name.size(), ' ') + "Ne?mo" +
                               std::string(10, ' ') + "5" + std::string(10, ' ') + "1 s");
}

TEST(ScoreFileTest, ScoreLineColumns) {
  const std::string example = Line(MakeScoreRecord("Ace", "Nemo", 1234, 95));
  EXPECT_EQ(example, "Ace" + std::string(22, ' ') + "Nemo" + std::string(11, ' ') + "1234" +
                         std::string(7, ' ') + "95 s");
  EXPECT_EQ(example.size(), 55u);

  const std::string name25(25, 'n');
  EXPECT_EQ(Line(MakeScoreRecord(name25, "Falcon", 0, 0)).substr(0, 31), name25 + "Falcon");
  EXPECT_EQ(Line(MakeScoreRecord(std::string(31, 'n'), "Nemo", 0, 0)).substr(31, 4), "Nemo");

  struct Case {
    int score;
    int blanks;
  };
  const Case cases[] = {{0, 10},      {9, 10},     {10, 9},      {99, 9},       {100, 8},
                        {9999, 7},    {10000, 6},  {99999, 6},   {100000, 5},   {999999, 5},
                        {1000000, 10}, {-5, 10}};
  for (const Case& c : cases) {
    const std::string line = Line(MakeScoreRecord("Ace", "Nemo", c.score, 7));
    const std::string digits = std::to_string(c.score);
    EXPECT_EQ(line.substr(40), digits + std::string(static_cast<std::size_t>(c.blanks), ' ') + "7 s")
        << c.score;
  }
}
