// Whole-file reads and replacing writes: what is refused, what a failed write leaves, and
// links and permissions.
#include <gtest/gtest.h>

// Named pipes, sparse files, permissions, links and the file-size limit: POSIX only.
#ifdef _WIN32
#include <process.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/whole_file.h"
#ifndef _WIN32
#include "platform/terminal/durability_calls.h"  // the POSIX file layer's calls
#endif
#include "support/file_size_limit.h"
#include "support/scoped_work_dir.h"
#include "support/unprivileged_user.h"

namespace fs = std::filesystem;
using platform::FileRead;
using platform::ReadWholeFile;
using platform::ReplaceFile;

namespace {

// Every entry of a folder, the working directory by default, so a test sees any temporary
// or stray file left behind.
std::vector<std::string> Entries(const fs::path& folder = ".") {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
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
  // Each link of this chain names the next from its own folder: "two" is hop/two.
  fs::create_directory("hop");
  fs::create_symlink("hop/one", "across");
  fs::create_symlink("two", "hop/one");
  fs::create_symlink("../real/target", "hop/two");
  fs::create_symlink("real/new", "dangling");
  fs::create_symlink("loop-b", "loop-a");
  fs::create_symlink("loop-a", "loop-b");

  for (const char* link : {"direct", "chained", "across"}) {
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
  EXPECT_EQ(Entries(), (std::vector<std::string>{"across", "chained", "dangling", "direct", "hop",
                                                 "loop-a", "loop-b", "real"}));
  EXPECT_EQ(Entries("hop"), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(Entries("real"), (std::vector<std::string>{"new", "target"}));
}

namespace {

// The durability calls a replacement made, with what each was made on.
struct DurabilityCall {
  std::string call;       // "fsync" or "rename"
  ino_t inode = 0;        // fsync: the file or directory synced
  std::uintmax_t size = 0;  // fsync: its size then
  std::string from, to;   // rename
};
std::vector<DurabilityCall> g_calls;
int g_failFsyncAt = -1;  // the number of the fsync (from 0) that fails with EIO

int RecordFsync(int fd) {
  struct stat info {};
  fstat(fd, &info);
  g_calls.push_back({"fsync", info.st_ino, static_cast<std::uintmax_t>(info.st_size), {}, {}});
  const int number = static_cast<int>(std::count_if(g_calls.begin(), g_calls.end(),
                                                    [](const DurabilityCall& c) { return c.call == "fsync"; })) - 1;
  if (number == g_failFsyncAt) {
    errno = EIO;
    return -1;
  }
  return fsync(fd);
}

int RecordRename(const char* from, const char* to) {
  g_calls.push_back({"rename", 0, 0, from, to});
  return std::rename(from, to);
}

class RecordedDurability {
 public:
  explicit RecordedDurability(int failFsyncAt = -1) : saved_(platform::Durability()) {
    g_calls.clear();
    g_failFsyncAt = failFsyncAt;
    platform::Durability() = {RecordFsync, RecordRename};
  }
  ~RecordedDurability() { platform::Durability() = saved_; }
  RecordedDurability(const RecordedDurability&) = delete;
  RecordedDurability& operator=(const RecordedDurability&) = delete;

 private:
  platform::DurabilityCalls saved_;
};

ino_t Inode(const fs::path& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return info.st_ino;
}

}  // namespace

// A power cut after the replacement finds the new content or the old, never an empty file:
// the new file is synced whole before it is renamed over the old one, and the folder that
// holds it (through a link, the link's target's) is synced after the rename.
TEST(WholeFileTest, NewFileIsSyncedBeforeTheRenameAndItsFolderAfterIt) {
  ScopedWorkDir dir;
  fs::create_directory("keep");
  WriteFileBytes("keep/scores.bin", "old");
  fs::create_symlink("keep/scores.bin", "scores.bin");
  {
    RecordedDurability recorded;
    ASSERT_TRUE(ReplaceFile("scores.bin", "the new table"));
  }
  ASSERT_EQ(g_calls.size(), 3u);
  EXPECT_EQ(g_calls[0].call, "fsync");
  EXPECT_EQ(g_calls[0].inode, Inode("keep/scores.bin")) << "the file synced is not the one renamed in";
  EXPECT_EQ(g_calls[0].size, std::string("the new table").size()) << "synced before all was written";
  EXPECT_EQ(g_calls[1].call, "rename");
  EXPECT_EQ(fs::path(g_calls[1].to), fs::path("keep/scores.bin"));
  EXPECT_EQ(g_calls[2].call, "fsync");
  EXPECT_EQ(g_calls[2].inode, Inode("keep")) << "the rename's folder is not synced";

  // A new file that cannot be synced is not renamed in: the old one stays, nothing is left.
  {
    RecordedDurability recorded(0);
    std::string reason;
    EXPECT_FALSE(ReplaceFile("scores.bin", "unsynced", &reason));
    EXPECT_EQ(reason, "Input/output error");
  }
  EXPECT_EQ(ReadFileBytes("scores.bin"), "the new table");
  EXPECT_EQ(Entries("keep"), std::vector<std::string>{"scores.bin"});
}
#endif

#ifdef _WIN32
// A read-only file stays, although a rename could replace it; a file another program holds
// open cannot be replaced, and the temporary file written for it goes. Each says why.
TEST(WholeFileTest, ReadOnlyAndHeldFilesStayWithNoTemporaryLeft) {
  ScopedWorkDir dir;
  WriteFileBytes("frozen", "kept");
  fs::permissions("frozen", fs::perms::owner_read);  // the read-only attribute
  WriteFileBytes("held", "kept");
  {
    std::ifstream holder("held");  // opened without letting others delete or rename it
    ASSERT_TRUE(holder.is_open());
    for (const char* name : {"frozen", "held"}) {
      std::string reason;
      EXPECT_FALSE(ReplaceFile(name, "new", &reason)) << name;
      EXPECT_EQ(reason, "Permission denied") << name;
      EXPECT_EQ(ReadFileBytes(name), "kept") << name;
    }
    EXPECT_EQ(Entries(), (std::vector<std::string>{"frozen", "held"}));
  }
  fs::permissions("frozen", fs::perms::owner_all);  // so that the directory can go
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

// A start removes what a killed copy's save left, and nothing else: not a live copy's save in
// progress, not files that only look alike.
TEST(WholeFileTest, StartRemovesOnlyAbandonedSaves) {
  ScopedWorkDir dir;
  const std::vector<std::string> others = {"scores.bin", "scores.bin.lock", "scores.bin.backup",
                                           "scores.bin.varnholt-", "notes.varnholt-abc"};
  for (const std::string& name : others) WriteFileBytes(name, "x");
#ifdef _WIN32
  // The process id in the name says whose it is: this process is alive, the other is none.
  const std::string live = "scores.bin.varnholt-" + std::to_string(_getpid()) + "-0";
  const std::string abandoned = "ships1.txt.varnholt-4294967292-3";
  WriteFileBytes(live, "new");
#else
  // A live copy keeps its save's file locked.
  const std::string live = "scores.bin.varnholt-Ab12Cd";
  const std::string abandoned = "ships1.txt.varnholt-xY9zQ0";
  WriteFileBytes(live, "new");
  const int held = open(live.c_str(), O_RDONLY);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
#endif
  WriteFileBytes(abandoned, "old");
  platform::RemoveAbandonedSaves(".");
  std::vector<std::string> expected = others;
  expected.push_back(live);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(), expected);
#ifndef _WIN32
  close(held);
  platform::RemoveAbandonedSaves(".");
  EXPECT_FALSE(fs::exists(live)) << "a save whose copy is gone is removed";
#endif
}
