// The real program in a pseudo-terminal, with libvterm as the terminal: start-up, keys,
// exit, and the terminal left as it was found; and the command line.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "vterm_program.h"

namespace {

constexpr int kDeadlineMs = 30'000;  // generous: sanitizer builds on a busy machine

std::size_t Count(const std::string& text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The program on the slave side of a pty; the test plays the terminal on the master side,
// answering the kitty keyboard query only as a kitty terminal, and keeps a transcript of
// everything the program wrote.
class PtyRun : public VtermProgram {
 public:
  // `term` is the program's TERM; with `ignoreHangup` it starts with SIGHUP ignored, as
  // under nohup; `colorterm` is its COLORTERM (none when null).
  PtyRun(platform::Coord size, bool kittyTerminal, const char* term = "xterm-256color",
         bool ignoreHangup = false, const char* colorterm = nullptr)
      : PtyRun(size, kittyTerminal,
               {.file = VARNHOLT_BINARY,
                .argv = {"varnholt"},
                .environment = {{"TERM", term},
                                {"COLORTERM", colorterm != nullptr ? std::optional<std::string>(colorterm)
                                                                   : std::nullopt}},
                .ignoreHangup = ignoreHangup}) {}
  // Runs `launch` on the pty instead, e.g. a shell that starts the program.
  PtyRun(platform::Coord size, bool kittyTerminal, const PtyProgram::Launch& launch)
      : VtermProgram(size, "varnholt-pty", kDeadlineMs, 0), kitty_(kittyTerminal) {
    tcgetattr(Pty().Slave(), &before_);
    Start(launch);
  }

  void CloseTerminal() { Pty().CloseTerminal(); }

  void Resize(platform::Coord size) {
    Screen().Resize(size.x, size.y);
    Pty().Resize(size.x, size.y);
  }

  void ExpectTerminalRestored() {
    EXPECT_FALSE(Screen().AltScreen()) << "the alternate screen is still on";
    // From the transcript, not the screen's state: leaving the alternate screen makes
    // libvterm show its cursor again by itself, where other terminals keep it hidden.
    ExpectUndone("\x1b[?25l", "\x1b[?25h", "the cursor is still hidden");
    ExpectUndone("\x1b[?7l", "\x1b[?7h", "auto-wrap off");
    ExpectUndone("\x1b=", "\x1b>", "keypad mode on");
    ExpectUndone("\x1b[?1004h", "\x1b[?1004l", "focus reporting on");
    EXPECT_EQ(Count(transcript_, "\x1b[>27u"), Count(transcript_, "\x1b[<u"));
    if (const std::size_t push = transcript_.rfind("\x1b[>27u"); push != std::string::npos) {
      EXPECT_LT(push, transcript_.rfind("\x1b[<u"));
      EXPECT_LT(transcript_.rfind("\x1b[<u"), transcript_.rfind("\x1b[?1049l"))
          << "flags popped after leaving the alternate screen";
    }
    termios after{};
    tcgetattr(Pty().Slave(), &after);
    EXPECT_EQ(after.c_iflag, before_.c_iflag);
    EXPECT_EQ(after.c_oflag, before_.c_oflag);
    EXPECT_EQ(after.c_cflag, before_.c_cflag);
    EXPECT_EQ(after.c_lflag, before_.c_lflag);
    for (std::size_t i = 0; i < NCCS; ++i) EXPECT_EQ(after.c_cc[i], before_.c_cc[i]) << "c_cc " << i;
  }

  // A mode change the program made was undone: `undo` was written, after the last `change`.
  void ExpectUndone(std::string_view change, std::string_view undo, const char* what) {
    const std::size_t lastUndo = transcript_.rfind(undo);
    const std::size_t lastChange = transcript_.rfind(change);
    EXPECT_NE(lastUndo, std::string::npos) << what;
    EXPECT_TRUE(lastChange == std::string::npos || lastChange < lastUndo) << what;
  }

  const std::string& Transcript() const { return transcript_; }

 private:
  void Saw(std::string_view output) override {
    transcript_.append(output);
    for (std::size_t at = transcript_.find("\x1b[?u", scanned_); at != std::string::npos;
         at = transcript_.find("\x1b[?u", at + 1)) {
      if (kitty_) Send("\x1b[?0u");
    }
    scanned_ = transcript_.size() < 3 ? 0 : transcript_.size() - 3;
  }

  bool kitty_;
  termios before_{};
  std::string transcript_;
  std::size_t scanned_ = 0;
};

// The start-up demonstration ends in the pause prompt.
constexpr char kPrompt[] = "Press";

struct KeyForm {
  const char* name;
  bool kitty;
  std::string key;     // any key, to pass the start-up prompt
  std::string escape;  // the Escape key
};

void PrintTo(const KeyForm& form, std::ostream* out) { *out << form.name; }

class TerminalSessionTest : public ::testing::TestWithParam<KeyForm> {};

TEST_P(TerminalSessionTest, StartsReactsQuitsWithEscapeAndRestoresTheTerminal) {
  const KeyForm& form = GetParam();
  PtyRun run({80, 40}, form.kitty);
  ASSERT_TRUE(run.WaitForText(kPrompt)) << run.Screen().Text();
  EXPECT_TRUE(run.Screen().AltScreen());
  EXPECT_FALSE(run.Screen().CursorVisible());
  EXPECT_EQ(run.Transcript().find("\x1b[>27u") != std::string::npos, form.kitty);

  run.Send(form.key);
  ASSERT_TRUE(run.WaitUntil([&] { return run.Screen().Text().find(kPrompt) == std::string::npos; }))
      << "the prompt stays after a key:\n" << run.Screen().Text();

  const int status = run.WaitExit(form.escape);
  ASSERT_NE(status, -1) << "still running after Escape:\n" << run.Screen().Text();
  EXPECT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  run.ExpectTerminalRestored();
}

INSTANTIATE_TEST_SUITE_P(
    KeyForms, TerminalSessionTest,
    ::testing::Values(KeyForm{"legacy", false, "x", "\x1b"},
                      KeyForm{"kitty", true, "\x1b[120;;120u\x1b[120;1:3u", "\x1b[27u\x1b[27;1:3u"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalSignalTest, SigtermRestoresTheTerminalAndEndsBySigterm) {
  PtyRun run({80, 40}, true);
  ASSERT_TRUE(run.WaitForText(kPrompt)) << run.Screen().Text();
  kill(run.Pid(), SIGTERM);
  const int status = run.WaitExit();
  ASSERT_NE(status, -1);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  run.ExpectTerminalRestored();
}

// The foreground colour of the first cell that shows `text`; -1 when it is not on screen.
int ForegroundOf(const VtermScreen& screen, std::string_view text) {
  const std::string all = screen.Text();
  const std::size_t at = all.find(text);
  if (at == std::string::npos) return -1;
  const std::size_t rowStart = all.rfind('\n', at) == std::string::npos ? 0 : all.rfind('\n', at) + 1;
  int x = 0;
  for (std::size_t i = rowStart; i < at; ++i) {
    if ((static_cast<unsigned char>(all[i]) & 0xC0) != 0x80) ++x;  // one per UTF-8 character
  }
  const int y = static_cast<int>(std::count(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
  return screen.Foreground(x, y);
}

// The process a shell started in the foreground: the shell's only child.
pid_t ShellChild(pid_t shell) {
  const std::string id = std::to_string(shell);
  std::ifstream children("/proc/" + id + "/task/" + id + "/children");
  pid_t child = -1;
  children >> child;
  return child;
}

bool Gone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

struct SuspendForm {
  const char* name;
  bool kitty;
  std::string key;     // any key, to pass the start-up prompt
  std::string up;      // the Up arrow pressed (and, in kitty, held: no release)
  std::string down;    // the Down arrow, pressed and let go
  std::string ctrlZ;   // Ctrl+Z as this terminal sends it
  std::string escape;  // the Escape key
};

void PrintTo(const SuspendForm& form, std::ostream* out) { *out << form.name; }

class TerminalSuspendTest : public ::testing::TestWithParam<SuspendForm> {};

// Under a job-control shell, Ctrl+Z gives the terminal back to the shell as it was, with
// what the program wrote to standard error shown; `fg` takes it over again and draws the
// screen anew; a key held across the stop counts as let go (it may have been, unseen), so
// the menu's key latch lets the next key act; Esc still ends the game, and the collected
// message was printed once in all.
TEST_P(TerminalSuspendTest, CtrlZAndFgUnderAJobControlShell) {
  const SuspendForm& form = GetParam();
  constexpr char kMessage[] = "a message on standard error";
  constexpr int kHighlight = 15;
  PtyRun run({80, 40}, form.kitty,
             {.file = "bash",
              .argv = {"bash", "--norc", "--noprofile", "-i"},
              .environment = {{"TERM", "xterm-256color"},
                              {"COLORTERM", std::nullopt},
                              {"PS1", "shell> "},
                              {"PROMPT_COMMAND", std::nullopt},
                              {"HISTFILE", "/dev/null"}}});
  ASSERT_TRUE(run.WaitForText("shell> ")) << run.Screen().Text();
  run.Send(std::string("'") + VARNHOLT_BINARY + "'\r");
  ASSERT_TRUE(run.WaitForText(kPrompt)) << run.Screen().Text();
  const pid_t game = ShellChild(run.Pid());
  ASSERT_GT(game, 0);
  run.Send(form.key);
  ASSERT_TRUE(run.WaitForText("OPTIONS")) << run.Screen().Text();
  run.Send(form.up);
  ASSERT_TRUE(run.WaitUntil([&] { return ForegroundOf(run.Screen(), "EXIT") == kHighlight; }))
      << "Up does not reach EXIT";

  const std::string stderrPath = "/proc/" + std::to_string(game) + "/fd/2";
  ASSERT_NE(std::filesystem::read_symlink(stderrPath).string().find("varnholt-stderr"), std::string::npos)
      << "standard error is not collected";
  {
    std::ofstream err(stderrPath, std::ios::app);
    err << kMessage << "\n";
  }

  run.Send(form.ctrlZ);
  ASSERT_TRUE(run.WaitUntil([&] { return !run.Screen().AltScreen() && run.Shows("Stopped"); }))
      << "not stopped, or the terminal not given back:\n" << run.Screen().Text();
  EXPECT_TRUE(run.Shows(kMessage)) << run.Screen().Text();

  run.Send("fg\r");
  ASSERT_TRUE(run.WaitUntil([&] { return run.Screen().AltScreen() && run.Shows("OPTIONS"); }))
      << "the menu is not drawn again after fg:\n" << run.Screen().Text();
  ASSERT_TRUE(run.WaitSending(form.down, [&] {
    const int exitColour = ForegroundOf(run.Screen(), "EXIT");
    return exitColour != -1 && exitColour != kHighlight;
  })) << "Down does nothing after fg: a key held across the stop still counts as down";

  run.Send(form.escape);
  ASSERT_TRUE(run.WaitUntil([&] { return Gone(game) && !run.Screen().AltScreen(); }))
      << "Esc does not end the game after fg:\n" << run.Screen().Text();
  EXPECT_EQ(Count(run.Transcript(), kMessage), 1u) << run.Transcript();
}

INSTANTIATE_TEST_SUITE_P(
    KeyForms, TerminalSuspendTest,
    ::testing::Values(SuspendForm{"legacy", false, "x", "\x1b[A", "\x1b[B", "\x1a", "\x1b"},
                      SuspendForm{"kitty", true, "\x1b[120;;120u\x1b[120;1:3u", "\x1b[A",
                                  "\x1b[B\x1b[1;1:3B", "\x1b[122;5u", "\x1b[27u\x1b[27;1:3u"}),
    [](const auto& info) { return std::string(info.param.name); });

// With exact colours the terminal's 16 colours are set to the console palette for the game
// and put back when it ends, by Escape or by a signal. The start-up query is sent as
// exactly its bytes.
TEST(TerminalPaletteTest, PaletteSetForTheGameIsResetOnEveryExit) {
  for (const bool bySignal : {false, true}) {
    SCOPED_TRACE(bySignal ? "SIGTERM" : "Escape");
    PtyRun run({80, 40}, false, "xterm-256color", false, "truecolor");
    ASSERT_TRUE(run.WaitForText(kPrompt)) << run.Screen().Text();
    EXPECT_NE(run.Transcript().find("\x1b]4;0;rgb:00/00/00;1;rgb:80/00/00;"), std::string::npos);
    EXPECT_EQ(run.Transcript().find(std::string_view("\x1b[?u\x1b[c\0", 8)), std::string::npos)
        << "a NUL after the query";
    if (bySignal) {
      kill(run.Pid(), SIGTERM);
    } else {
      run.Send("x");
      ASSERT_TRUE(run.WaitUntil([&] { return run.Screen().Text().find(kPrompt) == std::string::npos; }));
    }
    ASSERT_NE(run.WaitExit(bySignal ? "" : "\x1b"), -1);
    run.ExpectUndone("\x1b]4;", "\x1b]104;0;1;2;3;4;5;6;7;8;9;10;11;12;13;14;15\x1b\\",
                     "the palette is still the game's");
  }
}

// A closed window ends the program as its hang-up signal does, also when that signal is
// ignored: at the start-up prompt (waiting for input) and in the menu (polling keys).
TEST(TerminalHangupTest, ClosedTerminalEndsTheProgramEvenWithTheHangupSignalIgnored) {
  for (const bool ignored : {false, true}) {
    for (const bool inMenu : {false, true}) {
      SCOPED_TRACE(std::string(ignored ? "SIGHUP ignored" : "SIGHUP default") +
                   (inMenu ? ", menu" : ", start-up prompt"));
      PtyRun run({80, 40}, false, "xterm-256color", ignored);
      ASSERT_TRUE(run.WaitForText(kPrompt)) << run.Screen().Text();
      if (inMenu) {
        run.Send("x");
        ASSERT_TRUE(run.WaitUntil([&] { return run.Screen().Text().find(kPrompt) == std::string::npos; }));
      }
      run.CloseTerminal();
      const int status = run.WaitExit();
      ASSERT_NE(status, -1) << "still running after its terminal closed";
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << status;
    }
  }
}

TEST(TerminalCapabilityTest, DumbTerminalIsToldTheGameCannotBeShown) {
  PtyRun run({80, 40}, false, "dumb");
  const int status = run.WaitExit();
  ASSERT_NE(status, -1) << run.Screen().Text();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
  EXPECT_EQ(run.Transcript().find('\x1b'), std::string::npos) << "escape sequences sent";
  EXPECT_NE(run.Transcript().find("cannot show the game"), std::string::npos) << run.Transcript();
}

// A terminal under 80 x 40 gets a notice first; it goes away when the terminal grows or
// at a key, and the start-up follows.
TEST(SmallTerminalTest, NoticeGivesWayToGrowingOrAKey) {
  for (const bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "by key" : "by resize");
    PtyRun run({60, 24}, false);
    ASSERT_TRUE(run.WaitForText("60 x 24")) << run.Screen().Text();
    EXPECT_NE(run.Screen().Text().find("80 x 40"), std::string::npos);
    if (byKey) {
      run.Send("k");
    } else {
      run.Resize({80, 40});
    }
    ASSERT_TRUE(run.WaitForText(kPrompt)) << run.Screen().Text();
    EXPECT_EQ(run.Screen().Text().find("60 x 24"), std::string::npos);
    kill(run.Pid(), SIGTERM);
    ASSERT_NE(run.WaitExit(), -1);
    run.ExpectTerminalRestored();
    // The terminal was asked for 80 x 40 (libvterm does not act on it) and given back the
    // size it had.
    run.ExpectUndone("\x1b[8;40;80t", "\x1b[8;24;60t", "the size asked for stays");
  }
}

// The row `y` of what the terminal shows.
std::string Row(const VtermScreen& screen, int y) {
  const std::string text = screen.Text();
  std::size_t at = 0;
  for (int i = 0; i < y && at != std::string::npos; ++i) {
    at = text.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  return at == std::string::npos ? "" : text.substr(at, text.find('\n', at) - at);
}

// Whether the menu shows `entry` highlighted: a ship panel shows its name only then, the
// OPTIONS and EXIT panels turn white.
bool ShowsHighlighted(const VtermScreen& screen, const std::string& entry, int rows) {
  for (int y = 0; y < rows; ++y) {
    const std::string row = Row(screen, y);
    const std::size_t at = row.find(entry);
    if (at == std::string::npos) continue;
    if (entry != "OPTIONS" && entry != "EXIT") return true;
    // The panel's left side, a box-drawing character, is the one cell of the row before the
    // text that is not blank: count cells, not bytes.
    int column = 0;
    for (std::size_t i = 0; i < at; ++i) column += (static_cast<unsigned char>(row[i]) & 0xC0) != 0x80;
    return screen.Foreground(column, y) == 15;
  }
  return false;
}

// In the window sizes people have, the game keeps its 80 x 40 field and shows what matters:
// each menu entry as it is chosen, the call sign prompt, the ship with the status bar on the
// last row, and the game over with its prompt.
TEST(SmallTerminalTest, EverySizeFrom80x24PlaysAGameToItsGameOver) {
  for (const platform::Coord size : {platform::Coord{80, 24}, {80, 30}, {100, 30}}) {
    SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
    PtyRun run(size, false);
    ASSERT_TRUE(run.WaitForText("Varnholt wants")) << run.Screen().Text();
    run.Send("k");
    ASSERT_TRUE(run.WaitForText(kPrompt)) << run.Screen().Text();
    run.Send("x");
    ASSERT_TRUE(run.WaitForText("Use your UP/DOWN keys, hit enter")) << run.Screen().Text();
    EXPECT_NE(Row(run.Screen(), size.y - 1).find("Use your UP/DOWN keys"), std::string::npos);
    for (const char* entry : {"Falcon", "Nemo", "OPTIONS", "EXIT"}) {
      run.Send("\x1b[B");
      ASSERT_TRUE(run.WaitUntil([&] { return ShowsHighlighted(run.Screen(), entry, size.y); }))
          << entry << "\n" << run.Screen().Text();
    }
    for (const char* entry : {"OPTIONS", "Nemo", "Falcon", "Valkyrie"}) {
      run.Send("\x1b[A");
      ASSERT_TRUE(run.WaitUntil([&] { return ShowsHighlighted(run.Screen(), entry, size.y); }))
          << entry << "\n" << run.Screen().Text();
    }
    run.Send("\r");
    ASSERT_TRUE(run.WaitForText("Call Sign")) << run.Screen().Text();
    ASSERT_TRUE(run.WaitForText("______________")) << run.Screen().Text();
    run.Send("Ace\r");
    ASSERT_TRUE(run.WaitUntil([&] { return Row(run.Screen(), size.y - 1).find("Score:") != std::string::npos; }))
        << run.Screen().Text();
    EXPECT_TRUE(run.Shows("<[|]>")) << run.Screen().Text();
    EXPECT_NE(Row(run.Screen(), size.y - 2).find("\u2550\u2550\u2550"), std::string::npos)
        << "the status bar's rule above its last row";
    run.Send("\x1b");
    ASSERT_TRUE(run.WaitForText("GAME OVER")) << run.Screen().Text();
    ASSERT_TRUE(run.WaitForText("Press a key")) << run.Screen().Text();
    EXPECT_TRUE(run.Shows("Ace")) << "this game's row";
    run.Send("x");
    ASSERT_TRUE(run.WaitForText("Use your UP/DOWN keys, hit enter")) << run.Screen().Text();
    ASSERT_NE(run.WaitExit("\x1b"), -1) << run.Screen().Text();
    run.ExpectTerminalRestored();
  }
}

// Without a sound card ALSA prints its complaints on standard error, which the game shows
// once the terminal is restored; they are silenced unless VARNHOLT_ALSA_MESSAGES asks for
// them.
TEST(TerminalSoundTest, AlsaMessagesOnlyWhenAskedFor) {
  std::string transcripts[2];
  for (const bool asked : {true, false}) {
    PtyRun run({80, 40}, false,
               {.file = VARNHOLT_BINARY,
                .argv = {"varnholt"},
                .environment = {{"TERM", "xterm-256color"},
                                {"VARNHOLT_ALSA_MESSAGES", asked ? std::optional<std::string>("1")
                                                                 : std::nullopt}}});
    ASSERT_TRUE(run.WaitForText(kPrompt)) << run.Screen().Text();
    run.Send("x");
    ASSERT_TRUE(run.WaitForText("Use your UP/DOWN keys, hit enter")) << run.Screen().Text();
    ASSERT_NE(run.WaitExit("\x1b"), -1);
    transcripts[asked ? 0 : 1] = run.Transcript();
  }
  if (transcripts[0].find("ALSA lib") == std::string::npos) {
    GTEST_SKIP() << "ALSA has nothing to complain about on this machine";
  }
  EXPECT_EQ(transcripts[1].find("ALSA lib"), std::string::npos);
}

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the program with standard input from /dev/null and both outputs in pipes.
Outcome RunPiped(const std::vector<std::string>& args) {
  int outPipe[2];
  int errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) throw std::runtime_error("pipe");
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    dup2(outPipe[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>("varnholt")};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(VARNHOLT_BINARY, argv.data());
    _exit(127);
  }
  close(outPipe[1]);
  close(errPipe[1]);
  Outcome outcome;
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&outcome.out, &outcome.err};
  int open = 2;
  while (open > 0 && poll(fds, 2, kDeadlineMs) > 0) {
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char chunk[4096];
      const ssize_t n = read(fds[i].fd, chunk, sizeof chunk);
      if (n > 0) {
        sinks[i]->append(chunk, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  waitpid(pid, &outcome.status, 0);
  return outcome;
}

TEST(CommandLineTest, HelpVersionAndBadArguments) {
  const Outcome help = RunPiped({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: varnholt", 0), 0u);
  EXPECT_NE(help.out.find("Esc quits"), std::string::npos);
  EXPECT_NE(help.out.find("scores.bin"), std::string::npos);
  EXPECT_NE(help.out.find("Input mode in this terminal: "), std::string::npos);
  EXPECT_EQ(help.err, "");

  const Outcome version = RunPiped({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "varnholt " VARNHOLT_EXPECTED_VERSION "\n");

  const Outcome shortHelp = RunPiped({"-h"});
  EXPECT_EQ(shortHelp.status, 0);
  EXPECT_EQ(shortHelp.out, help.out);

  const struct {
    std::vector<std::string> arguments;
    const char* named;
  } wrong[] = {{{"-x"}, "unknown option '-x'"},
               {{"--help", "more"}, "unexpected argument 'more'"},
               {{"scores.bin"}, "unexpected argument 'scores.bin'"}};
  for (const auto& w : wrong) {
    const Outcome outcome = RunPiped(w.arguments);
    EXPECT_TRUE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 2) << w.named;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, std::string("varnholt: ") + w.named + "\nTry 'varnholt --help'.\n");
  }
}

TEST(CommandLineTest, RefusesToRunWithoutATerminal) {
  const Outcome outcome = RunPiped({});
  EXPECT_TRUE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "varnholt: standard input and output must be a terminal\n");
}

}  // namespace
