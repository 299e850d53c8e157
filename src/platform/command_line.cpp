// The command line of the console backends' entries.
#include "platform/command_line.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

namespace {

bool IsHelp(std::string_view argument) { return argument == "--help" || argument == "-h"; }

}  // namespace

CommandLine ReadCommandLine(int argc, const char* const* argv) {
  if (argc <= 1) return CommandLine::Play;
  if (argc == 2 && IsHelp(argv[1])) return CommandLine::Help;
  if (argc == 2 && std::string_view(argv[1]) == "--version") return CommandLine::Version;
  return CommandLine::Wrong;
}

std::string WrongCommandLineMessage(int argc, const char* const* argv) {
  // The first argument that is wrong: what follows a lone --help or --version, or the first.
  const std::string_view first = argc > 1 ? argv[1] : "";
  const bool firstFine = IsHelp(first) || first == "--version";
  const std::string wrong = firstFine && argc > 2 ? argv[2] : std::string(first);
  const bool option = wrong.size() > 1 && wrong[0] == '-';
  return std::string("varnholt: ") + (option ? "unknown option '" : "unexpected argument '") +
         wrong + "'\nTry 'varnholt --help'.\n";
}

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, const char* version,
                                     void (*printHelp)()) {
  switch (ReadCommandLine(argc, argv)) {
    case CommandLine::Play:
      return std::nullopt;
    case CommandLine::Help:
      printHelp();
      return 0;
    case CommandLine::Version:
      std::printf("varnholt %s\n", version);
      return 0;
    case CommandLine::Wrong:
      break;
  }
  std::fputs(WrongCommandLineMessage(argc, argv).c_str(), stderr);
  return 2;
}

}  // namespace platform
