// The ship file: the menu's three records byte for byte and the record-by-record reader.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/ship_file.h"
#include "support/failing_save.h"
#include "support/scoped_work_dir.h"

namespace {

std::vector<std::pair<int, ShipRecord>> ReadAll(bool* opened = nullptr) {
  std::vector<std::pair<int, ShipRecord>> records;
  const bool ok = ReadShipFile([&](int number, const ShipRecord& record) {
    records.emplace_back(number, record);
    return true;
  });
  if (opened != nullptr) *opened = ok;
  return records;
}

}  // namespace

TEST(ShipFileTest, MenuWritesTheThreeShipsByteForByte) {
  ScopedWorkDir dir;
  WriteShipFile(1);
  EXPECT_EQ(ReadFileBytes("ships1.txt"),
            "1\n3\n"
            " / \\\n |^| \n<[|]>\t10\t26\t10\t0\tValkyrie\n"
            "  | |   \n / ^ \\ \n<[|_|]>\t30\t26\t12\t0\tFalcon\n"
            " / \\\n<[^]>\t50\t26\t11\t0\tNemo\n");
}

TEST(ShipFileTest, ReaderGetsEachRecordWithItsArtWhole) {
  ScopedWorkDir dir;
  WriteShipFile(0);
  bool opened = false;
  const auto records = ReadAll(&opened);
  EXPECT_TRUE(opened);
  ASSERT_EQ(records.size(), 3u);
  for (int n = 0; n < 3; ++n) {
    const ShipRecord& want = BuiltInShips()[static_cast<std::size_t>(n)];
    EXPECT_EQ(records[static_cast<std::size_t>(n)].first, n);
    const ShipRecord& got = records[static_cast<std::size_t>(n)].second;
    EXPECT_EQ(got.art, want.art) << n;
    EXPECT_EQ(got.x, want.x) << n;
    EXPECT_EQ(got.y, want.y) << n;
    EXPECT_EQ(got.foreground, want.foreground) << n;
    EXPECT_EQ(got.background, want.background) << n;
  }
  // Record 1 keeps the three trailing blanks of its first line and the one of its second.
  EXPECT_EQ(records[1].second.art, "  | |   \n / ^ \\ \n<[|_|]>");
}

TEST(ShipFileTest, ReadingStopsWhenTheCallerHasItsShip) {
  ScopedWorkDir dir;
  WriteShipFile(0);
  std::vector<int> seen;
  ReadShipFile([&](int number, const ShipRecord&) {
    seen.push_back(number);
    return number != 1;
  });
  EXPECT_EQ(seen, (std::vector<int>{0, 1}));
}

TEST(ShipFileTest, MissingFileReportsNotOpened) {
  ScopedWorkDir dir;
  bool opened = true;
  EXPECT_TRUE(ReadAll(&opened).empty());
  EXPECT_FALSE(opened);
}

TEST(ShipFileTest, MalformedFilesEndAtTheFirstFailedRead) {
  struct Case {
    const char* content;
    std::size_t records;  // whole records handed over before the fault
  };
  const Case cases[] = {
      {"", 0},
      {"0\n3\n", 0},
      // A number that is not one: the broken record is not handed over.
      {"0\n3\n /\\\t10\t26\tten\t0\tValkyrie\n", 0},
      {"0\n3\n /\\\t10\t26\t10\t0\tValkyrie\n<>\t1\t2\n", 1},
      // Art longer than 29 characters leaves its rest where the numbers should be.
      {"0\n3\n<==============================>\t1\t2\t3\t0\tLong\n", 0},
      // Art without a tab runs to the end of the file.
      {"0\n3\n /\\\t10\t26\t10\t0\tValkyrie\nno tab here\n", 1},
      // The last record may end right after its numbers.
      {"0\n3\n /\\\t10\t26\t10\t0", 1},
  };
  for (const Case& c : cases) {
    ScopedWorkDir dir;
    WriteFileBytes("ships1.txt", c.content);
    EXPECT_EQ(ReadAll().size(), c.records) << c.content;
  }
}

TEST(ShipFileTest, FailedWriteLeavesTheOldFileWhole) {
  ScopedWorkDir dir;
  WriteShipFile(2);
  const std::string before = ReadFileBytes("ships1.txt");
  {
    ScopedFailingSave full("ships1.txt", 20);
    if (!full.Active()) GTEST_SKIP() << "no failing save here";
    WriteShipFile(0);
  }
  EXPECT_EQ(ReadFileBytes("ships1.txt"), before);
}
