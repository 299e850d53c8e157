// The real program in a pseudo-terminal, started and ended the way a careless user or a
// hostile environment does: closed standard error, a file-size limit, signals of every
// kind, kills in the middle of a save, a terminal that stops reading.
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pilot.h"
#include "scores/score_file.h"
#include "support/scoped_work_dir.h"
#include "vterm_program.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDeadlineMs = 30'000;  // generous: sanitizer builds on a busy machine

struct Options {
  fs::path dir = {};                                // empty: a working directory of its own
  std::vector<int> closedDescriptors = {};          // as `2>&-`
  std::optional<std::uint64_t> fileSizeLimit = {};  // as `ulimit -f`
  std::vector<std::pair<std::string, std::optional<std::string>>> environment = {};
};

// The program in a legacy terminal, with the terminal's modes kept to compare at its end.
class Game : public VtermProgram {
 public:
  explicit Game(Options options = {}) : VtermProgram({80, 40}, "varnholt-hostile", kDeadlineMs, 0) {
    tcgetattr(Pty().Slave(), &before_);
    options.environment.push_back({"TERM", "xterm-256color"});
    options.environment.push_back({"COLORTERM", std::nullopt});
    Start({.file = VARNHOLT_BINARY,
           .argv = {"varnholt"},
           .environment = options.environment,
           .dir = options.dir,
           .closedDescriptors = options.closedDescriptors,
           .fileSizeLimit = options.fileSizeLimit});
  }

  // From a prompt waiting for a key to the menu, then Escape: the program ends with status 0
  // and the terminal as it was.
  void QuitFromTheMenu() {
    ASSERT_TRUE(SendUntil("x", "OPTIONS")) << Screen().Text();
    const int status = WaitExit("\x1b");
    ASSERT_NE(status, -1) << "still running after Escape";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ExpectTerminalRestored();
  }

  // Off the alternate screen, and the terminal's modes as they were before the start.
  void ExpectTerminalRestored() {
    EXPECT_FALSE(Screen().AltScreen()) << "the alternate screen is still on";
    ExpectModesRestored();
  }

  void ExpectModesRestored() {
    termios after{};
    tcgetattr(Pty().Slave(), &after);
    EXPECT_EQ(after.c_iflag, before_.c_iflag);
    EXPECT_EQ(after.c_oflag, before_.c_oflag);
    EXPECT_EQ(after.c_lflag, before_.c_lflag);
  }

 private:
  termios before_{};
};

bool EndedBy(int status, int sig) { return WIFSIGNALED(status) && WTERMSIG(status) == sig; }

// The new files of saves in `dir`: every entry named after the score file but the file itself
// and its lock.
std::vector<std::string> SaveLeftovers(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("scores.bin", 0) == 0 && name != "scores.bin" && name != "scores.bin.lock") {
      names.push_back(name);
    }
  }
  return names;
}

void WriteTable(const fs::path& dir, int count) {
  std::vector<ScoreRecord> records;
  records.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) records.push_back(MakeScoreRecord("Earlier", "Nemo", 1'000'000 - i, 60));
  const fs::path previous = fs::current_path();
  fs::current_path(dir);
  const bool saved = SaveScores(records);
  fs::current_path(previous);
  ASSERT_TRUE(saved);
}

}  // namespace

// Every signal whose default ends the process ends it as that signal, with the terminal
// restored; SIGPIPE and SIGXFSZ are ignored and the game goes on.
TEST(HostileEnvironmentTest, EverySignalRestoresTheTerminalOrIsIgnored) {
  struct Case {
    int sig;
    bool ends;
  };
  std::vector<Case> cases = {
      {SIGUSR1, true}, {SIGUSR2, true}, {SIGALRM, true},  {SIGXCPU, true},  {SIGVTALRM, true},
      {SIGPROF, true}, {SIGQUIT, true}, {SIGPIPE, false}, {SIGXFSZ, false},
  };
#ifdef __linux__
  for (const int sig : {SIGIO, SIGPWR, SIGSTKFLT, SIGRTMIN, SIGRTMAX}) cases.push_back({sig, true});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(strsignal(c.sig));
    Game run;
    ASSERT_TRUE(run.WaitForText("Press")) << run.Screen().Text();
    kill(run.Pid(), c.sig);
    if (!c.ends) {
      run.QuitFromTheMenu();  // still there: the prompt takes a key
      continue;
    }
    const int status = run.WaitExit();
    ASSERT_NE(status, -1) << "still running";
    EXPECT_TRUE(EndedBy(status, c.sig)) << status;
    run.ExpectTerminalRestored();
  }
}

// With standard error closed, what a library prints (here the dynamic loader, as the sound
// library is loaded) must not end up in a capture that is also standard error, which copied
// onto itself at the end fills the disk. (The file-size limit bounds that here.)
TEST(HostileEnvironmentTest, ClosedStandardErrorWithOutputOnIt) {
  Game run({.closedDescriptors = {STDERR_FILENO},
           .fileSizeLimit = 16 << 20,
           .environment = {{"LD_DEBUG", "libs"}}});
  ASSERT_TRUE(run.WaitForText("Press")) << run.Screen().Text();
  run.QuitFromTheMenu();
}

// A game over past the file-size limit: the save fails as on a full disk, the table and the
// reason are shown, the old file stays whole and nothing of the save is left.
TEST(HostileEnvironmentTest, FileSizeLimitAtGameOverIsAFailedSave) {
  ScopedWorkDir dir;
  WriteTable(dir.Path(), 4000);  // 208 000 bytes, and the new table one record more
  const std::string table = ReadFileBytes(dir.Path() / "scores.bin");
  Game run({.dir = dir.Path(), .fileSizeLimit = 208'000});
  ASSERT_TRUE(IntoGame(run, 0, "Ann"));
  run.Send("\x1b");
  ASSERT_TRUE(run.WaitForText("could not be recorded")) << run.Screen().Text();
  EXPECT_TRUE(run.Shows("File too large")) << run.Screen().Text();
  run.QuitFromTheMenu();
  EXPECT_EQ(ReadFileBytes(dir.Path() / "scores.bin"), table);
  EXPECT_TRUE(SaveLeftovers(dir.Path()).empty());
}

// A copy killed while it writes the new table: SIGTERM removes the unfinished file at once;
// after SIGKILL, which nothing can catch, the next start removes it. The table stays whole.
TEST(HostileEnvironmentTest, KillInTheSaveWindowLeavesNothingBehind) {
  constexpr int kRecords = 600'000;  // 31 MB: the save takes a while
  for (const int sig : {SIGTERM, SIGKILL}) {
    SCOPED_TRACE(strsignal(sig));
    ScopedWorkDir dir;
    WriteTable(dir.Path(), kRecords);
    std::vector<std::string> seen;
    // The save's file exists only while it is written; a round that misses it tries again.
    for (int round = 0; round < 5 && seen.empty(); ++round) {
      Game run({.dir = dir.Path()});
      ASSERT_TRUE(IntoGame(run, 0, "Ann"));
      run.Send("\x1b");
      const std::int64_t deadline = NowMs() + kDeadlineMs;
      while (seen.empty() && !run.Shows("Press") && NowMs() < deadline) {
        run.Pump(0);
        seen = SaveLeftovers(dir.Path());
      }
      if (seen.empty()) continue;
      kill(run.Pid(), sig);
      ASSERT_NE(run.WaitExit(), -1);
      if (sig == SIGTERM) {
        EXPECT_EQ(SaveLeftovers(dir.Path()), std::vector<std::string>{}) << "removed at once";
        run.ExpectTerminalRestored();
      }
    }
    ASSERT_FALSE(seen.empty()) << "no round caught the save in progress";
    Game next({.dir = dir.Path()});
    ASSERT_TRUE(next.WaitForText("Press")) << next.Screen().Text();
    EXPECT_EQ(SaveLeftovers(dir.Path()), std::vector<std::string>{}) << "removed by the next start";
    EXPECT_EQ(fs::file_size(dir.Path() / "scores.bin"), kRecords * kScoreRecordBytes);
  }
}

// Whether `pid` is blocked writing to its standard output, as Linux shows it: the number of
// the system call it waits in, then its first argument. Nothing where that cannot be read.
std::optional<bool> BlockedWritingOutput(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  std::string number;
  std::string fd;
  if (!(in >> number)) return std::nullopt;
  if (!(in >> fd)) return false;  // "running"
  return number == std::to_string(SYS_write) && fd == "0x1";
}

// A terminal that stops reading: the program's output fills it and its writes block; SIGTERM
// still ends it, as SIGTERM, with the terminal's modes put back, though the messages collected
// from standard error (the dynamic loader's, as the sound library is loaded) cannot be shown.
TEST(HostileEnvironmentTest, TerminalThatStopsReadingStillLetsSigtermEndTheGame) {
  Game run({.environment = {{"LD_DEBUG", "libs"}}});
  ASSERT_TRUE(run.WaitForText("Press")) << run.Screen().Text();
  ASSERT_TRUE(run.SendUntil("x", "OPTIONS")) << run.Screen().Text();
  if (!BlockedWritingOutput(run.Pid())) GTEST_SKIP() << "no /proc/<pid>/syscall here";
  // Each change of size redraws the whole screen; nothing is read from here on, so the
  // terminal fills until the program's write waits for it, as seen in 20 looks in a row
  // (a write that goes through is seen in only one).
  const std::int64_t deadline = NowMs() + kDeadlineMs;
  for (int columns = 60, seen = 0; seen < 20; columns = columns == 60 ? 61 : 60) {
    ASSERT_LT(NowMs(), deadline) << "the program never waited on its terminal";
    if (seen == 0) run.Pty().Resize(columns, 40);
    usleep(2000);
    seen = *BlockedWritingOutput(run.Pid()) ? seen + 1 : 0;
  }
  kill(run.Pid(), SIGTERM);
  std::optional<int> status;
  const std::int64_t end = NowMs() + 10'000;
  while (!(status = run.Pty().Exited()) && NowMs() < end) usleep(1000);
  ASSERT_TRUE(status.has_value()) << "SIGTERM did not end the program";
  EXPECT_TRUE(EndedBy(*status, SIGTERM)) << *status;
  run.ExpectModesRestored();
}
