// The console entries' command line: only a bare run plays, and --help or --version only
// when alone.
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::CommandLine;

struct Case {
  std::vector<const char*> arguments;  // after the program's name
  CommandLine expected;
};

TEST(ReadCommandLineTest, ReadsOnlyABareRunAndALoneHelpOrVersion) {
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
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv{"varnholt"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(platform::ReadCommandLine(static_cast<int>(argv.size()), argv.data()), c.expected)
        << (c.arguments.empty() ? "(none)" : c.arguments[0]);
  }
}

TEST(ReadCommandLineTest, AWrongCommandLineNamesWhatIsWrong) {
  const struct {
    std::vector<const char*> arguments;
    const char* named;
  } cases[] = {
      {{"-x"}, "unknown option '-x'"},
      {{"--bogus", "-y"}, "unknown option '--bogus'"},
      {{"--help", "more"}, "unexpected argument 'more'"},
      {{"--version", "--help"}, "unknown option '--help'"},
      {{"scores.bin"}, "unexpected argument 'scores.bin'"},
      {{"-"}, "unexpected argument '-'"},
      {{""}, "unexpected argument ''"},
  };
  for (const auto& c : cases) {
    std::vector<const char*> argv{"varnholt"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(platform::WrongCommandLineMessage(static_cast<int>(argv.size()), argv.data()),
              std::string("varnholt: ") + c.named + "\nTry 'varnholt --help'.\n");
  }
}

TEST(ReadCommandLineTest, AProgramStartedWithoutItsOwnNamePlays) {
  const char* const argv[] = {nullptr};
  EXPECT_EQ(platform::ReadCommandLine(0, argv), CommandLine::Play);
}

}  // namespace
