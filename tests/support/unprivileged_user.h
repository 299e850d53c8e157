// Permission checks that mean something for root too: the checks run as a user without
// privileges. POSIX only.
#pragma once

#ifndef _WIN32
#include <functional>

// Runs `body` as a user whom permissions bind: here when this process is no root, else in a
// child that gives root up first (for the user "nobody"), in the same working directory,
// which it is given. What fails in the child fails the calling test.
void AsUnprivilegedUser(const std::function<void()>& body);
#endif
