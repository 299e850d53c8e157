// The whole program on a given platform: start-up, the application, shutdown.
#pragma once

namespace platform {
class Platform;
}

// Installs `platform`, runs the program on it and returns the exit code (always 0).
// main calls it with the real backend, scenario tests with the virtual one.
int RunProgram(platform::Platform& platform);
