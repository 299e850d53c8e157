// The program's start in a browser page.
#pragma once

namespace platform {
class Platform;
}

// Runs `program` on the browser backend, recorded so the page can save the run, or as a
// replay of the recording the page was given; tells the page that it ended, and returns
// the exit code.
int RunWebMain(int (*program)(platform::Platform&));
