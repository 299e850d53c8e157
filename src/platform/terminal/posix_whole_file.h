// What the POSIX whole-file implementation offers beyond platform/whole_file.h.
#pragma once

namespace platform {

// Async-signal-safe, for the handlers of signals that end the program: removes the new file
// of the save in progress, if there is one; the old file stays as it was.
void RemovePendingSave();

}  // namespace platform
