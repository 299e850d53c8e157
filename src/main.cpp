// The one entry of every build: the backend of this system prepares it, builds its
// platform and runs the program on it.
#include <cstdio>

#include "console/program.h"
#ifdef VARNHOLT_HAVE_TERMINAL
#include "platform/terminal/terminal_main.h"
#endif
#ifdef VARNHOLT_HAVE_WIN32
#include "platform/win32/win32_main.h"
#endif
#ifdef VARNHOLT_HAVE_WEB
#include "platform/web/web_main.h"
#endif

int main(int argc, char** argv) {
#if defined(VARNHOLT_HAVE_WEB)
  (void)argc;
  (void)argv;
  return RunWebMain(RunProgram);
#elif defined(VARNHOLT_HAVE_WIN32)
  return RunWin32Main(argc, argv, RunProgram);
#elif defined(VARNHOLT_HAVE_TERMINAL)
  return RunTerminalMain(argc, argv, RunProgram);
#else
  (void)argc;
  (void)argv;
  std::fputs("varnholt: this build has no terminal backend; it needs one to play.\n", stderr);
  return 2;
#endif
}
