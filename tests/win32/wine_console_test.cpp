// The cross-built varnholt.exe under wine in a pseudo-terminal, with libvterm as the
// terminal: wine's console hands the keys to ReadConsoleInputW and shows what
// WriteConsoleOutputW wrote as escape sequences. Start-up, the menu, a game flown with a
// held key and ended with Esc, back to the menu, Esc ends the program with exit code 0,
// and the player's screen is back. Built for the host (cmake/host); the paths come from
// the environment that ctest sets.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "vterm_program.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDeadlineMs = 60'000;  // generous: wine's first start in a busy machine is slow
// After wine ends, its console's last output (the player's screen restored) may still come.
constexpr int kSettleMs = 200;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0')
    throw std::runtime_error(std::string(name) + " is not set");
  return value;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// wine running a program on the slave side of a pty; the test is the terminal. The program
// is the game unless `command` names another (a Windows program and its arguments).
class WineRun : public VtermProgram {
 public:
  explicit WineRun(int columns = 80, int rows = 40, std::vector<std::string> command = {})
      : VtermProgram({columns, rows}, "varnholt-wine", kDeadlineMs, kSettleMs) {
    fs::create_directories(Dir() / "Sound");
    fs::copy_file(Env("VARNHOLT_MUSIC_WAV"), Dir() / "Sound" / "VozaderavMain.wav");
    const std::string wine = Env("VARNHOLT_WINE");
    if (command.empty()) command = {Env("VARNHOLT_EXE")};
    command.insert(command.begin(), wine);
    Start({.file = wine,
           .argv = command,
           .environment = {{"TERM", "xterm-256color"}, {"WINEDEBUG", "-all"}}});
  }

  // The cell where `text` first shows, or nothing.
  std::optional<platform::Coord> Find(std::string_view text) const {
    std::istringstream rows(Screen().Text());
    int y = 0;
    for (std::string row; std::getline(rows, row); ++y) {
      const std::size_t at = row.find(text);
      if (at == std::string::npos) continue;
      int column = 0;  // characters before it: UTF-8 bytes that start one
      for (std::size_t i = 0; i < at; ++i)
        column += (static_cast<unsigned char>(row[i]) & 0xC0) != 0x80;
      return platform::Coord{column, y};
    }
    return std::nullopt;
  }
  // Takes in the program's output for `ms` milliseconds, as a person looks before answering.
  void Idle(int ms) {
    for (const std::int64_t end = NowMs() + ms; NowMs() < end;) Pump(static_cast<int>(end - NowMs()));
  }
  // The column of the first cell showing `text` on any row, or nothing.
  std::optional<int> ColumnOf(std::string_view text) const {
    const std::optional<platform::Coord> at = Find(text);
    return at ? std::optional<int>(at->x) : std::nullopt;
  }
};

constexpr char kMenuHint[] = "Use your UP/DOWN keys";
constexpr char kLeft[] = "\x1b[D";
constexpr char kUp[] = "\x1b[A";

TEST(WineConsoleTest, MenuGameWithAHeldKeyAndEscapeEndTheProgramCleanly) {
  WineRun run;
  ASSERT_TRUE(run.WaitForText("Press a key")) << run.Screen().Text();
  ASSERT_TRUE(run.SendUntil("x", kMenuHint)) << run.Screen().Text();
  ASSERT_TRUE(run.WaitForText("EXIT")) << run.Screen().Text();

  run.Send("\r");  // the first ship
  ASSERT_TRUE(run.WaitForText("Call Sign")) << run.Screen().Text();
  run.Send("Ace\r");
  ASSERT_TRUE(run.WaitForText("fps")) << run.Screen().Text();
  const std::optional<int> start = run.ColumnOf("<[|]>");
  ASSERT_TRUE(start.has_value()) << run.Screen().Text();
  // A held key reaches the console as a terminal's auto-repeat: the sequence again and again.
  ASSERT_TRUE(run.WaitUntil([&] {
    run.Send(kLeft);
    const std::optional<int> now = run.ColumnOf("<[|]>");
    return now.has_value() && *now <= *start - 3;
  })) << "the ship did not fly left:\n"
      << run.Screen().Text();

  run.Send("\x1b");
  ASSERT_TRUE(run.WaitForText("TOP 20 SCORES")) << run.Screen().Text();
  ASSERT_TRUE(run.WaitForText("Press a key")) << run.Screen().Text();
  ASSERT_TRUE(run.SendUntil("\r", kMenuHint)) << run.Screen().Text();

  const int status = run.WaitExit("\x1b");
  ASSERT_NE(status, -1) << "still running after Escape:\n" << run.Screen().Text();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // The player's own screen buffer is shown again, with its cursor.
  EXPECT_FALSE(run.Shows(kMenuHint)) << run.Screen().Text();
  EXPECT_TRUE(run.Screen().CursorVisible());
  // The files are the same bytes as the Linux build writes.
  EXPECT_EQ(ReadBytes(run.Dir() / "Settings.txt"), "0\nAce\n0");
  EXPECT_TRUE(fs::exists(run.Dir() / "scores.bin"));
}

// A console window smaller than the 80 x 40 field, as Windows Terminal (120 x 30) and small
// terminals give: the menu shows, and in play the view follows the ship with the status bar
// on the window's bottom rows; Esc ends the game and the program as at 80 x 40.
TEST(WineConsoleTest, SmallerWindowsShowTheShipAndTheStatusBar) {
  for (const platform::Coord size : {platform::Coord{60, 24}, {70, 30}, {120, 30}}) {
    SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
    WineRun run(size.x, size.y);
    ASSERT_TRUE(run.WaitForText("Press a key")) << run.Screen().Text();
    ASSERT_TRUE(run.SendUntil("x", "Valkyrie")) << run.Screen().Text();
    run.Send("\r");
    ASSERT_TRUE(run.WaitForText("Call Sign")) << run.Screen().Text();
    run.Send("Ace\r");
    // The status bar's rows are the window's last ones: the score on the very last.
    ASSERT_TRUE(run.WaitUntil([&] {
      const std::optional<platform::Coord> score = run.Find("Score:");
      return score.has_value() && score->y == size.y - 1 && run.Find("<[|]>").has_value();
    })) << "no ship, or the status bar is not at the bottom:\n"
        << run.Screen().Text();
    run.Send("\x1b");
    ASSERT_TRUE(run.WaitForText("TOP 20 SCORES")) << run.Screen().Text();
    const int status = run.WaitExit("\r\x1b");
    ASSERT_NE(status, -1) << run.Screen().Text();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
}

// The console read back cell by cell after the presenter wrote a screen in every colour pair:
// a Windows test program, which needs the console that wine gives only in a terminal. At
// 80 x 40 the window shows the whole field; smaller ones show a view of it.
TEST(WineConsoleTest, ConsoleReadBackHoldsEveryCellOfTheModel) {
  for (const platform::Coord size : {platform::Coord{80, 40}, {60, 24}, {120, 30}}) {
    SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
    WineRun run(size.x, size.y, {Env("VARNHOLT_READBACK_TEST")});
    const int status = run.WaitExit();
    ASSERT_NE(status, -1) << "still running:\n" << run.Screen().Text();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << run.Screen().Text();
  }
}

// The help screen tells what the keypad does in this console: the keypad keys with NumLock
// off are told from the arrows and fire too. Keys come a person's reaction time after the
// screen they answer: a screen opened by a key takes a key in its first poll as that one's.
TEST(WineConsoleTest, HelpSaysTheKeypadFiresWithNumLockOnOrOff) {
  WineRun run;
  const auto answer = [&](const char* keys) {
    run.Idle(150);
    run.Send(keys);
  };
  ASSERT_TRUE(run.WaitForText("Press a key")) << run.Screen().Text();
  ASSERT_TRUE(run.SendUntil("x", kMenuHint)) << run.Screen().Text();
  ASSERT_TRUE(run.WaitForText("EXIT")) << run.Screen().Text();
  answer(kUp);  // the first ship to EXIT, then OPTIONS
  answer(kUp);
  answer("\r");
  ASSERT_TRUE(run.WaitForText("Press [i] for info")) << run.Screen().Text();
  answer("i");
  ASSERT_TRUE(run.WaitForText("Keypad keys: fire with NumLock on or off")) << run.Screen().Text();
  EXPECT_TRUE(run.Shows("Keyboard input: console input events")) << run.Screen().Text();
  const int status = run.WaitExit("\x1b");
  ASSERT_NE(status, -1) << run.Screen().Text();
}

// The player's input mode and the output mode of the buffer they see are the same before and
// after a run: a launcher in the same console looks before the game starts and after it ends.
TEST(WineConsoleTest, ThePlayersConsoleModesComeBack) {
  WineRun run(80, 40, {Env("VARNHOLT_MODE_LAUNCHER"), Env("VARNHOLT_EXE")});
  ASSERT_TRUE(run.WaitForText("Press a key")) << run.Screen().Text();
  ASSERT_TRUE(run.SendUntil("x", kMenuHint)) << run.Screen().Text();
  ASSERT_TRUE(run.WaitForText("EXIT")) << run.Screen().Text();
  const int status = run.WaitExit("\x1b");
  ASSERT_NE(status, -1) << "still running:\n" << run.Screen().Text();
  EXPECT_TRUE(run.Shows(", exit 0")) << run.Screen().Text();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "a mode did not come back:\n" << run.Screen().Text();
}

struct Outcome {
  int status = -1;
  std::string err;
};

// Runs the program under wine with standard input from /dev/null and its errors in a pipe.
Outcome RunWithoutConsole(const char* argument) {
  const std::string wine = Env("VARNHOLT_WINE");
  const std::string exe = Env("VARNHOLT_EXE");
  int errPipe[2];
  if (pipe(errPipe) != 0) throw std::runtime_error("pipe");
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    setenv("WINEDEBUG", "-all", 1);
    execlp(wine.c_str(), wine.c_str(), exe.c_str(), argument, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(errPipe[1]);
  Outcome outcome;
  char chunk[4096];
  for (ssize_t n; (n = read(errPipe[0], chunk, sizeof chunk)) > 0;)
    outcome.err.append(chunk, static_cast<std::size_t>(n));
  close(errPipe[0]);
  waitpid(pid, &outcome.status, 0);
  return outcome;
}

TEST(WineConsoleTest, WithoutAConsoleItSaysSoAndExitsWithTwo) {
  const Outcome outcome = RunWithoutConsole(nullptr);
  EXPECT_TRUE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 2) << outcome.status;
  EXPECT_NE(outcome.err.find("standard input must be a console"), std::string::npos) << outcome.err;
}

}  // namespace
