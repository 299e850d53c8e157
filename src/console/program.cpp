// Start-up and shutdown around the application's main loop.
#include "console/program.h"

#include <algorithm>

#include "console/application.h"
#include "console/base_state.h"
#include "console/console.h"
#include "console/linked_list.h"
#include "platform/platform.h"
#include "platform/system.h"
#include "platform/whole_file.h"

namespace {

// Uninstalls the platform however the program ends.
struct PlatformInstallation {
  // Passes on the address of the caller's object, so that object must outlive this guard.
  explicit PlatformInstallation(platform::Platform& p) { platform::Install(&p); }
  ~PlatformInstallation() { platform::Install(nullptr); }
  PlatformInstallation(const PlatformInstallation&) = delete;
  PlatformInstallation& operator=(const PlatformInstallation&) = delete;
};

}  // namespace

int RunProgram(platform::Platform& p) {
  // Declared first and so destroyed last: the list and the application can still use the platform
  // in their destructors.
  PlatformInstallation installation(p);
  // What a copy killed in the middle of a save left behind.
  platform::RemoveAbandonedSaves(".");
  platform::ResetConsoleStreams();
  CaptureConsole();
  g_frame = 0;
  g_currentState = nullptr;

  g_console->SetBufferSize({80, 40});
  const platform::Coord largest = g_console->LargestWindowSize();
  // The window's edges are inclusive, hence the - 1: with room for 80 x 40 or more it is {0, 0,
  // 79, 39}, and a largest size of 60 x 30 gives {0, 0, 59, 29}.
  g_console->SetWindow({0, 0, std::min(80, largest.x) - 1, std::min(40, largest.y) - 1});
  if (g_console->CursorVisible()) g_console->SetCursorVisible(false);
  g_console->SetWrapAtEol(false);
  // Seeded before the application is built, because its construction already draws random numbers
  // for the stars.
  platform::Srand(static_cast<std::uint32_t>(platform::TimeSeconds()));

  LinkedList list;
  RunListDemonstration(list, platform::ConsoleOut());
  {
    Application application;
    application.Run();
    // Centres a text of 31 characters on the bottom row: a window 80 wide gives column 24. This
    // runs inside the block, while the application still exists.
    MoveCursor((WindowWidth() - 31) / 2, WindowHeight() - 1);
    if (!g_console->CursorVisible()) g_console->SetCursorVisible(true);
  }
  list.Clear();
  return 0;
}
