// The table of the calls that make a replaced file durable.
#include "platform/terminal/durability_calls.h"

#include <unistd.h>

#include <cstdio>

namespace platform {

DurabilityCalls& Durability() {
  static DurabilityCalls calls{::fsync, std::rename};
  return calls;
}

}  // namespace platform
