// The system calls by which a replaced file reaches the disk, made through one table so
// that tests can see them made, on what and in which order, and make them fail.
#pragma once

namespace platform {

struct DurabilityCalls {
  int (*fsync)(int fd);  // the new file before its rename, its directory after it
  int (*rename)(const char* from, const char* to);
};

// The table ReplaceFile calls through: the system's own calls unless a test put others in.
DurabilityCalls& Durability();

}  // namespace platform
