// The program's start in a Windows console: arguments, the console, the win32 backend.
#pragma once

namespace platform {
class Platform;
}

// Reads the command line, prepares the console, runs `program` on the win32 backend and
// returns the process exit code; the console is the player's again when it returns.
int RunWin32Main(int argc, char** argv, int (*program)(platform::Platform&));
