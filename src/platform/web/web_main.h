// The program's start in a browser page.
#pragma once

namespace platform {
class Platform;
}

// Runs `program` on the browser backend, tells the page that it ended, and returns the
// exit code.
int RunWebMain(int (*program)(platform::Platform&));
