// The console entries' command line: only a bare run plays, --help or --version only when
// alone, and a recording only in the three forms that name it.
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::CommandLine;
using platform::CommandRequest;

// One command line and the request it must produce. The file stays empty unless the line is a
// valid recording form.
struct Case {
  std::vector<const char*> arguments;  // after the program's name
  CommandLine command;
  const char* file = "";
};

TEST(ReadCommandLineTest, ReadsOnlyABareRunAloneOptionsAndNamedRecordings) {
  // Options match exactly, so "--HELP" and "--help=" are wrong. A recording needs a file name that
  // is neither empty nor an option such as "--fast", and "--fast" itself counts only as the last
  // argument after a replay's file.
  const Case cases[] = {
      {{}, CommandLine::Play},
      {{"--help"}, CommandLine::Help},
      {{"--version"}, CommandLine::Version},
      {{"--help", "more"}, CommandLine::Wrong},
      {{"--version", "--help"}, CommandLine::Wrong},
      {{"-h"}, CommandLine::Help},
      {{"-h", "-h"}, CommandLine::Wrong},
      {{"--HELP"}, CommandLine::Wrong},
      {{"--help="}, CommandLine::Wrong},
      {{""}, CommandLine::Wrong},
      {{"scores.bin"}, CommandLine::Wrong},
      {{"--record", "run.rec"}, CommandLine::Record, "run.rec"},
      {{"--replay", "run.rec"}, CommandLine::Replay, "run.rec"},
      {{"--replay", "run.rec", "--fast"}, CommandLine::ReplayFast, "run.rec"},
      {{"--record"}, CommandLine::Wrong},
      {{"--replay", ""}, CommandLine::Wrong},
      {{"--replay", "--fast"}, CommandLine::Wrong},
      {{"--record", "run.rec", "--fast"}, CommandLine::Wrong},
      {{"--fast", "--replay", "run.rec"}, CommandLine::Wrong},
      {{"--replay", "run.rec", "--fast", "more"}, CommandLine::Wrong},
      {{"--record", "a.rec", "b.rec"}, CommandLine::Wrong},
  };
  for (const Case& c : cases) {
    // The program's name takes slot 0, so the arguments start at 1. No null pointer is appended,
    // so the reader has to stop at the count it is given.
    std::vector<const char*> argv{"varnholt"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(platform::ReadCommandLine(static_cast<int>(argv.size()), argv.data()),
              (CommandRequest{c.command, c.file}))
        << (c.arguments.empty() ? "(none)" : c.arguments[0]);
  }
}

TEST(ReadCommandLineTest, AWrongCommandLineNamesWhatIsWrong) {
  const struct {
    std::vector<const char*> arguments;
    // The middle of the message. The comparison below adds the program's name in front and the
    // help hint after it.
    const char* named;
  } cases[] = {
      {{"-x"}, "unknown option '-x'"},
      {{"--bogus", "-y"}, "unknown option '--bogus'"},
      {{"--help", "more"}, "unexpected argument 'more'"},
      {{"--version", "--help"}, "unknown option '--help'"},
      {{"scores.bin"}, "unexpected argument 'scores.bin'"},
      {{"-"}, "unexpected argument '-'"},
      {{""}, "unexpected argument ''"},
      {{"--record"}, "option '--record' needs a file name"},
      {{"--replay", "--fast"}, "option '--replay' needs a file name"},
      {{"--record", "a.rec", "b.rec"}, "unexpected argument 'b.rec'"},
      {{"--replay", "a.rec", "--slow"}, "unknown option '--slow'"},
      {{"--replay", "a.rec", "--fast", "more"}, "unexpected argument 'more'"},
  };
  // The first argument that does not fit is the one named: "--bogus -y" reports "--bogus". What is
  // valid depends on the place, so "--help" after "--version" is reported as unknown. A lone "-"
  // is called an argument, not an option.
  for (const auto& c : cases) {
    std::vector<const char*> argv{"varnholt"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(platform::WrongCommandLineMessage(static_cast<int>(argv.size()), argv.data()),
              std::string("varnholt: ") + c.named + "\nTry 'varnholt --help'.\n");
  }
}

TEST(ReadCommandLineTest, AProgramStartedWithoutItsOwnNamePlays) {
  // With a count of 0 the array holds just a null pointer. The reader must not treat slot 0 as a
  // name, and the result is the same as for a bare run.
  const char* const argv[] = {nullptr};
  EXPECT_EQ(platform::ReadCommandLine(0, argv).command, CommandLine::Play);
}

}  // namespace
