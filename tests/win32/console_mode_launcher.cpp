// A small launcher for wine_console_test: runs the program named on its command line in
// this console, waits for it, and tells the console's input mode and the output mode of its
// active screen buffer before and after, and the program's exit code. Exits with 0 when both
// modes came back, 1 otherwise.
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct Modes {
  DWORD input = 0;
  DWORD output = 0;
};

Modes Read() {
  Modes modes;
  GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &modes.input);
  // CONOUT$ is the active screen buffer, whichever it is now.
  const HANDLE output = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                    nullptr);
  GetConsoleMode(output, &modes.output);
  CloseHandle(output);
  return modes;
}

// The command line after this program's own name.
std::wstring ChildCommandLine() {
  const wchar_t* line = GetCommandLineW();
  const bool quoted = *line == L'"';
  for (++line; *line != L'\0' && (quoted ? *line != L'"' : *line != L' '); ++line) {
  }
  if (quoted && *line == L'"') ++line;
  while (*line == L' ') ++line;
  return line;
}

}  // namespace

int main() {
  // Ctrl+C is for the program: this launcher lives on to look at the console afterwards.
  SetConsoleCtrlHandler(nullptr, TRUE);
  std::wstring command = ChildCommandLine();
  const Modes before = Read();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process)) {
    std::printf("launcher: cannot start the program (error %lu)\n", GetLastError());
    return 1;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  const Modes after = Read();
  std::printf("launcher: input mode 0x%lx then 0x%lx, output mode 0x%lx then 0x%lx, exit %lu\n",
              before.input, after.input, before.output, after.output, code);
  std::fflush(stdout);
  return before.input == after.input && before.output == after.output ? 0 : 1;
}
