// The command line of the console backends' entries.
#include "platform/command_line.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

namespace {

// Sorts the arguments into one request and answers those that do not start the game.
// ReadCommandLine accepts exact forms only and calls the rest Wrong. AnswerCommandLine acts on
// that result, and for Wrong has WrongCommandLineMessage look through the same arguments again to
// find the one to name. The two must therefore change together when an option is added.
bool IsHelp(std::string_view argument) { return argument == "--help" || argument == "-h"; }

bool NamesRecording(std::string_view option) { return option == "--record" || option == "--replay"; }

// A file named after --record or --replay, not an option itself (nor nothing).
bool FileName(std::string_view argument) { return !argument.empty() && argument.front() != '-'; }

}  // namespace

CommandRequest ReadCommandLine(int argc, const char* const* argv) {
  // Also covers an argc of 0, so argv[1] is not read unless it is there.
  if (argc <= 1) return {CommandLine::Play, {}};
  const std::string_view first(argv[1]);
  if (argc == 2 && IsHelp(first)) return {CommandLine::Help, {}};
  if (argc == 2 && first == "--version") return {CommandLine::Version, {}};
  // The argument count is tested before argv[2] is read, and a name beginning with '-' is refused,
  // so --record --fast is not taken as a recording called --fast.
  if (argc >= 3 && FileName(argv[2])) {
    if (argc == 3 && first == "--record") return {CommandLine::Record, argv[2]};
    if (argc == 3 && first == "--replay") return {CommandLine::Replay, argv[2]};
    if (argc == 4 && first == "--replay" && std::string_view(argv[3]) == "--fast") {
      return {CommandLine::ReplayFast, argv[2]};
    }
  }
  return {CommandLine::Wrong, {}};
}

std::string WrongCommandLineMessage(int argc, const char* const* argv) {
  const std::string_view first = argc > 1 ? argv[1] : "";
  if (NamesRecording(first) && (argc < 3 || !FileName(argv[2]))) {
    return "varnholt: option '" + std::string(first) + "' needs a file name\nTry 'varnholt --help'.\n";
  }
  // The first argument that is wrong: what follows a lone --help or --version or a named
  // recording (and --fast after a replay's), or the first.
  const bool replayFast = first == "--replay" && argc > 3 && std::string_view(argv[3]) == "--fast";
  // The result is an index into argv. After --record a, a further x is argument 3; after --replay
  // a --fast it is argument 4; with an unknown first word it is 1.
  const int firstWrong = IsHelp(first) || first == "--version" ? 2
                         : NamesRecording(first)                ? (replayFast ? 4 : 3)
                                                                : 1;
  // The bound check covers calls with nothing after the accepted words, where the first argument
  // is named instead.
  const std::string wrong = firstWrong < argc ? argv[firstWrong] : std::string(first);
  // A lone '-' is reported as an unexpected argument, not as an option.
  const bool option = wrong.size() > 1 && wrong[0] == '-';
  return std::string("varnholt: ") + (option ? "unknown option '" : "unexpected argument '") +
         wrong + "'\nTry 'varnholt --help'.\n";
}

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, const char* version,
                                     void (*printHelp)()) {
  switch (ReadCommandLine(argc, argv).command) {
    case CommandLine::Play:
    case CommandLine::Record:
    case CommandLine::Replay:
    case CommandLine::ReplayFast:
      // An empty result tells the caller to go on and run the game; it has to read the request
      // itself for the mode and file.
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
