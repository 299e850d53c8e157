// The command line of the console backends' entries: no arguments runs the game, --help
// (or -h) and --version answer and end, --record and --replay name a recording, anything
// else is a usage error.
#pragma once

#include <optional>
#include <string>

namespace platform {

enum class CommandLine {
  Play,        // no arguments
  Help,        // --help or -h alone
  Version,     // --version alone
  Record,      // --record FILE
  Replay,      // --replay FILE
  ReplayFast,  // --replay FILE --fast
  Wrong,       // anything else
};

struct CommandRequest {
  CommandLine command = CommandLine::Play;
  std::string file;  // the recording of Record, Replay and ReplayFast
  bool operator==(const CommandRequest&) const = default;
};

CommandRequest ReadCommandLine(int argc, const char* const* argv);

// What is wrong with a Wrong command line, and where to look, as printed on standard
// error: "varnholt: unknown option '-x'" (or "unexpected argument 'x'" for what is no
// option, "option '--record' needs a file name"), then "Try 'varnholt --help'.".
std::string WrongCommandLineMessage(int argc, const char* const* argv);

// Answers a command line that does not start the game: --help through `printHelp`,
// --version as "varnholt <version>" on standard output, anything else with its message on
// standard error. Returns the exit status then (0, or 2 for a wrong command line), and
// nothing when the game is to run (played, recorded or replayed).
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, const char* version,
                                     void (*printHelp)());

}  // namespace platform
