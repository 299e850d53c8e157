// Whole-file reads and replacing writes: what is refused, what a failed write leaves, and
// links and permissions.
#include <gtest/gtest.h>

// Named pipes, sparse files, permissions, links and the file-size limit: POSIX only.
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/whole_file.h"
#include "support/file_size_limit.h"
#include "support/scoped_work_dir.h"
#include "support/unprivileged_user.h"

namespace fs = std::filesystem;
using platform::FileRead;
using platform::ReadWholeFile;
using platform::ReplaceFile;

namespace {

// Every entry of the working directory, so a test sees any temporary file left behind.
std::vector<std::string> Entries() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(WholeFileTest, ReadsRegularFilesAndRefusesTheRest) {
  ScopedWorkDir dir;
  WriteFileBytes("small", "abc");
  WriteFileBytes("limit", std::string(100, 'x'));
  WriteFileBytes("over", std::string(101, 'x'));
  fs::create_directory("folder");
  struct Case {
    const char* name;
    FileRead::Status status;
    std::string bytes;
  };
  std::vector<Case> cases = {
      {"small", FileRead::Read, "abc"},      {"limit", FileRead::Read, std::string(100, 'x')},
      {"missing", FileRead::Missing, ""},    {"over", FileRead::Failed, ""},
      {"folder", FileRead::Failed, ""},
  };
#ifndef _WIN32
  ASSERT_EQ(mkfifo("pipe", 0600), 0);  // no writer: opening it for reading would wait
  // Sparse: a size the system reports but no memory could hold.
  WriteFileBytes("huge", "");
  fs::resize_file("huge", std::uintmax_t{1} << 40);
  cases.push_back({"pipe", FileRead::Failed, ""});
  cases.push_back({"huge", FileRead::Failed, ""});
#endif
  for (const Case& c : cases) {
    const FileRead read = ReadWholeFile(c.name, 100);
    EXPECT_EQ(read.status, c.status) << c.name;
    EXPECT_EQ(read.bytes, c.bytes) << c.name;
    EXPECT_EQ(read.reason.empty(), c.status != FileRead::Failed) << c.name;
  }
}

#ifndef _WIN32
// Permissions decide for everyone but root, so the checks run as a user they bind.
TEST(WholeFileTest, UnreadableFileIsNotMissingAndReadOnlyFileStays) {
  ScopedWorkDir dir;
  AsUnprivilegedUser([] {
    WriteFileBytes("private", "abc");
    fs::permissions("private", fs::perms::none);
    const FileRead read = ReadWholeFile("private", 100);
    EXPECT_EQ(read.status, FileRead::Failed);
    EXPECT_EQ(read.reason, "Permission denied");

    WriteFileBytes("frozen", "kept");
    fs::permissions("frozen", fs::perms::owner_read);
    std::string reason;
    EXPECT_FALSE(ReplaceFile("frozen", "new", &reason));
    EXPECT_EQ(reason, "Permission denied");
    EXPECT_EQ(ReadFileBytes("frozen"), "kept");
  });
}

TEST(WholeFileTest, FullDiskLeavesTheOldFile) {
  ScopedWorkDir dir;
  std::string reason;
  ASSERT_TRUE(ReplaceFile("file", "second, longer"));
  {
    ScopedFileSizeLimit full(8);  // as a full disk: the new content does not fit
    if (!full.Active()) GTEST_SKIP() << "no file-size limit here";
    EXPECT_FALSE(ReplaceFile("file", "third, too long for the disk", &reason));
  }
  EXPECT_EQ(ReadFileBytes("file"), "second, longer");
  EXPECT_EQ(reason, "File too large");
  EXPECT_EQ(Entries(), std::vector<std::string>{"file"});  // no temporary left
}

TEST(WholeFileTest, LinksStayLinksAndPermissionsStay) {
  ScopedWorkDir dir;
  fs::create_directory("real");
  WriteFileBytes("real/target", "old");
  fs::permissions("real/target", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("real/target", "direct");
  fs::create_symlink("direct", "chained");
  fs::create_symlink("real/new", "dangling");
  fs::create_symlink("loop-b", "loop-a");
  fs::create_symlink("loop-a", "loop-b");

  for (const char* link : {"direct", "chained"}) {
    ASSERT_TRUE(ReplaceFile(link, std::string("through ") + link)) << link;
    EXPECT_TRUE(fs::is_symlink(link)) << link;
    EXPECT_EQ(ReadFileBytes("real/target"), std::string("through ") + link);
    EXPECT_EQ(fs::status("real/target").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  }
  // A link to a file not yet there creates it, with the default permissions.
  ASSERT_TRUE(ReplaceFile("dangling", "new"));
  EXPECT_TRUE(fs::is_symlink("dangling"));
  EXPECT_EQ(ReadFileBytes("real/new"), "new");
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(static_cast<mode_t>(fs::status("real/new").permissions()), 0666 & ~mask);

  EXPECT_FALSE(ReplaceFile("loop-a", "x"));
  EXPECT_TRUE(fs::is_symlink("loop-a"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"chained", "dangling", "direct", "loop-a", "loop-b", "real"}));
}
#endif

TEST(WholeFileTest, ReplacesWholeAndRefusesWhatIsNoFile) {
  ScopedWorkDir dir;
  std::string reason;
  EXPECT_TRUE(ReplaceFile("file", "first"));
  EXPECT_TRUE(ReplaceFile("file", "second, longer"));
  EXPECT_TRUE(ReplaceFile("file", "3rd"));
  EXPECT_EQ(ReadFileBytes("file"), "3rd");

  fs::create_directory("folder");
  EXPECT_FALSE(ReplaceFile("folder", "x", &reason));
  EXPECT_EQ(reason, "not a regular file");
  EXPECT_FALSE(ReplaceFile("no-such-dir/file", "x"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"file", "folder"}));  // no temporary left
}

// One copy's lock keeps every other out until it is released; a lock that cannot be had in
// time says so. Two locks in one process conflict as two copies' do.
TEST(WholeFileTest, LockIsExclusiveUntilReleased) {
  ScopedWorkDir dir;
  platform::FileLock first;
  ASSERT_TRUE(first.Lock("scores.bin", 0));
  EXPECT_TRUE(fs::exists("scores.bin.lock"));
  platform::FileLock second;
  std::string reason;
  EXPECT_FALSE(second.Lock("scores.bin", 50, &reason));
  EXPECT_FALSE(second.Held());
  EXPECT_EQ(reason, "another copy of the game kept it locked");
  platform::FileLock other;
  EXPECT_TRUE(other.Lock("Settings.txt", 0)) << "a lock covers one file only";
  first.Release();
  EXPECT_TRUE(second.Lock("scores.bin", 0));
}
