// Which keyboard input the running backend decodes, so the player can find out.
#pragma once

namespace platform {

// A short name of the active input mode ("kitty keyboard", "legacy keys", "virtual").
// The help screen and --help show it.
const char* InputModeName();
// A backend names its input mode once it knows it; nullptr goes back to "virtual".
void SetInputModeName(const char* name);

}  // namespace platform
