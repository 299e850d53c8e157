// The program's start on a POSIX terminal: arguments, the terminal backend, the run.
#pragma once

namespace platform {
class Platform;
}

// Reads the command line, prepares the terminal, runs `program` on the terminal backend and
// returns the process exit code; the terminal is restored when it returns.
int RunTerminalMain(int argc, char** argv, int (*program)(platform::Platform&));
