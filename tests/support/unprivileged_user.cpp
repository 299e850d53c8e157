// Runs test checks as an unprivileged user: in a forked child when the tests run as root.
#include "support/unprivileged_user.h"

#ifndef _WIN32
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <exception>

namespace {

constexpr uid_t kNobody = 65534;  // Debian's "nobody" where the user database has none

// The failures the running test has collected from part `from` on.
bool FailedSince(int from) {
  const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
  for (int i = from; i < result->total_part_count(); ++i) {
    if (result->GetTestPartResult(i).failed()) return true;
  }
  return false;
}

}  // namespace

void AsUnprivilegedUser(const std::function<void()>& body) {
  if (geteuid() != 0) {
    body();
    return;
  }
  const passwd* user = getpwnam("nobody");
  const uid_t uid = user != nullptr ? user->pw_uid : kNobody;
  const gid_t gid = user != nullptr ? user->pw_gid : kNobody;
  const int from = testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
  std::fflush(stdout);
  const pid_t child = fork();
  ASSERT_GE(child, 0) << "fork";
  if (child == 0) {
    int status = 0;
    if (chown(".", uid, gid) != 0 || setgroups(0, nullptr) != 0 || setgid(gid) != 0 ||
        setuid(uid) != 0 || geteuid() == 0) {
      ADD_FAILURE() << "cannot give up root";
    } else {
      try {
        body();
      } catch (const std::exception& e) {
        ADD_FAILURE() << "exception: " << e.what();
      }
    }
    status = FailedSince(from) ? 1 : 0;
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(status);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the checks as an unprivileged user failed (above), status " << status;
}
#endif
