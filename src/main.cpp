// Picks the backend and runs the program on it.
#include <cstdio>

#ifdef VARNHOLT_HAVE_TERMINAL
#include "platform/terminal/terminal_main.h"
#endif

int main(int argc, char** argv) {
#ifdef VARNHOLT_HAVE_TERMINAL
  return RunTerminalMain(argc, argv);
#else
  (void)argc;
  (void)argv;
  std::fputs("varnholt: this build has no terminal backend; it needs one to play.\n", stderr);
  return 2;
#endif
}
