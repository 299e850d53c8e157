// Standard input, output and error as the program's first act.
#pragma once

namespace platform {

// Called first at start-up: opens /dev/null on each of descriptors 0, 1 and 2 that is closed
// (`varnholt 2>&-`), so no file the program opens later (the collected standard error, a
// lock, a save) lands on one of them and is written to as that stream.
void OpenClosedStandardDescriptors();

}  // namespace platform
