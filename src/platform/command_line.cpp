// The command line of the console backends' entries.
#include "platform/command_line.h"

#include <cstdio>
#include <string_view>

namespace platform {

CommandLine ReadCommandLine(int argc, const char* const* argv) {
  if (argc <= 1) return CommandLine::Play;
  if (argc == 2 && std::string_view(argv[1]) == "--help") return CommandLine::Help;
  if (argc == 2 && std::string_view(argv[1]) == "--version") return CommandLine::Version;
  return CommandLine::Wrong;
}

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, const char* version,
                                     const char* usage, void (*printHelp)()) {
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
  std::fputs(usage, stderr);
  return 2;
}

}  // namespace platform
