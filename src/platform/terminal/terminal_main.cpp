// The program's start on a POSIX terminal: the command line, the tty, the notice, the game.
#include "platform/terminal/terminal_main.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "platform/command_line.h"
#include "platform/run_plan.h"
#include "platform/terminal/small_terminal_notice.h"
#include "platform/terminal/standard_descriptors.h"
#include "platform/terminal/terminal_platform.h"
#include "platform/terminal/tty_session.h"

namespace {

// Takes the process from its arguments to an exit code, trying the cheap ways out first. The
// command line may be answered or refused, or the plan may run without a backend, before the
// terminal is looked at. Only then is the tty taken over, for the length of one block that holds
// the session, the backend built on it and the run. The help text takes a side path that briefly
// probes the terminal for its keyboard protocol.
constexpr char kUsage[] =
    "Usage: varnholt [--help | -h | --version | --record FILE | --replay FILE [--fast]]\n"
    "\n"
    "Varnholt is a space shooter for an 80 x 40 text terminal. Run it without arguments\n"
    "to play. A smaller terminal (80 x 24 is enough) plays the same 80 x 40 field and\n"
    "shows the part of it around the ship, the status bar always at its bottom; on the\n"
    "other screens it shows what is chosen or asked for.\n"
    "\n"
    "Controls:\n"
    "  Menu         Up/Down choose, Enter selects, Esc quits\n"
    "  Flying       arrows or W/A/S/D move, Space or keypad 8 fires the main gun,\n"
    "               keypad 4, 5, 7, 9, 2 fire side shots, T jumps at random,\n"
    "               Esc ends the game\n"
    "  Cheats       F1 freezes enemies, F2 racks up points, F3 makes enemies powerless\n"
    "  Options      Up/Down, Enter, I opens the help, Esc goes back\n"
    "  High scores  Left/Right choose the order, Enter shows it, S exports to a text\n"
    "               file, Esc or I goes back\n"
    "\n"
    "Files, all in the working directory:\n"
    "  Settings.txt             the last ship, call sign and random-call-sign choice\n"
    "  ships1.txt               the three ships, rewritten at every visit of the menu\n"
    "  scores.bin               every finished game\n"
    "  <name>.txt               score tables exported from the high-score browser\n"
    "  Sound/VozaderavMain.wav  the background music\n"
    "\n"
    "Terminal: keys are read with the kitty keyboard protocol where the terminal offers\n"
    "it (real key releases), as legacy key sequences elsewhere (tmux, screen, xterm,\n"
    "GNOME Terminal). Without key releases a held key acts once until its auto-repeat\n"
    "stops, a tap moves the ship a short way, and moving while firing is not possible:\n"
    "those terminals repeat only the key pressed last. In xterm, Alt types another\n"
    "character unless XTerm*metaSendsEscape is true. With COLORTERM set to\n"
    "truecolor or 24bit the terminal's 16 colours are set to the classic console\n"
    "palette while the game runs.\n";

// The match is exact and case-sensitive: "truecolor" gives true, while "TrueColor", an empty value
// or an unset variable gives false and the terminal's palette is left alone.
bool Truecolor() {
  const char* value = std::getenv("COLORTERM");
  if (value == nullptr) return false;
  const std::string_view v(value);
  return v == "truecolor" || v == "24bit";
}

void PrintHelp() {
  std::fputs(kUsage, stdout);
  std::fputs(platform::kRecordingHelp, stdout);
  const bool tty = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
  // The probe behind the mode line writes straight to the descriptor, past stdio's buffer, and
  // switches the terminal to raw mode. Flushing first puts the help out before that, in order and
  // with normal line ends.
  std::fflush(stdout);
  // The probe runs only when both ends are terminals, since it writes a query and reads the reply.
  // A terminal that stays silent costs about a second and counts as legacy.
  const char* mode = !tty ? "decided at start (not run in a terminal now)"
                          : platform::TerminalHasKittyKeyboard() ? "kitty keyboard"
                                                                 : "legacy keys";
  std::printf("Input mode in this terminal: %s\n", mode);
}

}  // namespace

int RunTerminalMain(int argc, char** argv, int (*program)(platform::Platform&)) {
  platform::OpenClosedStandardDescriptors();
  // What counts is whether a value is present, not what it is: an answer of 0 still ends the
  // program here, with exit code 0.
  if (const std::optional<int> answered =
          platform::AnswerCommandLine(argc, argv, VARNHOLT_VERSION, PrintHelp)) {
    return *answered;
  }
  platform::RunPlan plan(platform::ReadCommandLine(argc, argv), VARNHOLT_VERSION);
  if (const std::optional<int> refused = plan.Refused()) return *refused;
  // This comes before the tty checks, so such a run also works with input or output redirected.
  if (!plan.NeedsBackend()) {
    plan.Run(nullptr, program);
    return plan.Finish();
  }
  // A descriptor that was closed at start is /dev/null by now, which is no terminal, so that case
  // ends here too.
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("varnholt: standard input and output must be a terminal\n", stderr);
    return 2;
  }
  // An unset TERM passes; the null test must come first, because a string_view cannot be built
  // from a null pointer.
  if (const char* term = std::getenv("TERM"); term != nullptr && std::string_view(term) == "dumb") {
    std::fputs("varnholt: this terminal (TERM=dumb) cannot show the game: it needs cursor\n"
               "movement and colours. Run it in a terminal such as xterm, kitty or tmux.\n",
               stderr);
    return 2;
  }
  try {
    // Declared before the backend, which keeps a reference to it, so it is destroyed after it.
    platform::TtySession tty;
    platform::TerminalPlatform terminal(tty, Truecolor());
    platform::ShowSmallTerminalNotice(terminal);
    plan.Run(&terminal, program);
  } catch (const std::exception& e) {
    // The session is gone by now: the message lands on the restored terminal.
    std::fprintf(stderr, "varnholt: %s\n", e.what());
    return 1;
  }
  // Reached only once the block has ended, so the plan finishes on the restored terminal.
  return plan.Finish();
}
