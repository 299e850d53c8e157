// The program's start in a Windows console: arguments, the console, the win32 backend.
#include "platform/win32/win32_main.h"

#include <cstdio>
#include <exception>
#include <optional>

#include "platform/command_line.h"
#include "platform/run_plan.h"
#include "platform/win32/win32_console.h"
#include "platform/win32/win32_platform.h"

namespace {

// Takes the program from its command line to its exit code in stages, and several of them can end
// it early: an answered command line, a refused plan, a plan that needs no backend, or an input
// that is no console. The console is taken over only after these checks. Console and backend live
// inside the try block, so the player's screen is back before an error is printed or the plan is
// finished.
constexpr char kUsage[] =
    "Usage: varnholt [--help | -h | --version | --record FILE | --replay FILE [--fast]]\n"
    "\n"
    "Varnholt is a space shooter for an 80 x 40 console window. Run it without arguments\n"
    "to play. A smaller window (Windows Terminal's 120 x 30) plays the same 80 x 40 field\n"
    "and shows the part of it around the ship, the status bar always at its bottom; on\n"
    "the other screens it shows what is chosen or asked for. The keys are on the game's\n"
    "help screen (Options, then I).\n"
    "\n"
    "Files, all in the working directory:\n"
    "  Settings.txt             the last ship, call sign and random-call-sign choice\n"
    "  ships1.txt               the three ships, rewritten at every visit of the menu\n"
    "  scores.bin               every finished game\n"
    "  <name>.txt               score tables exported from the high-score browser\n"
    "  Sound\\VozaderavMain.wav  the background music\n";

}  // namespace

int RunWin32Main(int argc, char** argv, int (*program)(platform::Platform&)) {
  if (const std::optional<int> answered = platform::AnswerCommandLine(
          argc, argv, VARNHOLT_VERSION, [] {
            std::fputs(kUsage, stdout);
            std::fputs(platform::kRecordingHelp, stdout);
          })) {
    return *answered;
  }
  platform::RunPlan plan(platform::ReadCommandLine(argc, argv), VARNHOLT_VERSION);
  if (const std::optional<int> refused = plan.Refused()) return *refused;
  if (!plan.NeedsBackend()) {
    plan.Run(nullptr, program);
    return plan.Finish();
  }
  if (!platform::Win32Console::StandardInputIsConsole()) {
    // Checked ahead of the constructor, which would throw for the same reason: this way the exit
    // code is 2, not the 1 of a failure while starting or running.
    std::fputs("varnholt: standard input must be a console\n", stderr);
    return 2;
  }
  try {
    // The order matters: win32 keeps a reference to console, and locals are destroyed in reverse,
    // so the backend goes first.
    platform::Win32Console console;
    platform::Win32Platform win32(console);
    plan.Run(&win32, program);
  } catch (const std::exception& e) {
    // The console is the player's again by now: the message lands where they can read it.
    std::fprintf(stderr, "varnholt: %s\n", e.what());
    return 1;
  }
  return plan.Finish();
}
