// The program's start on a POSIX terminal: arguments, the terminal backend, the run.
#pragma once

// Runs the game on the terminal backend and returns the process exit code.
int RunTerminalMain(int argc, char** argv);
