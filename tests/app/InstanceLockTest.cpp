// The single-instance guard: a second copy ends at once, silently, with 1.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "app/InstanceLock.h"

namespace gleanory {
namespace {

class InstanceLockTest : public ::testing::Test {
 protected:
  InstanceLockTest() { env_.Set("XDG_RUNTIME_DIR", runtime_.path().string()); }

  // Runs `gleanory` with no arguments (the window); its exit code, and what it
  // wrote to either stream in `output`.
  int RunSecondCopy(std::string& output) {
    const std::string command = std::string(GLEANORY_EXE) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  test::TempDir runtime_;
  test::ScopedEnv env_;
};

TEST_F(InstanceLockTest, TheLockLivesInTheRuntimeFolder) {
  EXPECT_EQ(InstanceLock::PathFor(kInstanceLockName), runtime_.path() / "Vexlo_Pondio_Search.lock");
  env_.Unset("XDG_RUNTIME_DIR");
  EXPECT_EQ(InstanceLock::PathFor("x"),
            std::filesystem::path("/tmp/x-" + std::to_string(getuid()) + ".lock"));
}

TEST_F(InstanceLockTest, OneHolderAtATime) {
  auto first = InstanceLock::TryAcquire(kInstanceLockName);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(InstanceLock::TryAcquire(kInstanceLockName), nullptr);
  first.reset();
  EXPECT_NE(InstanceLock::TryAcquire(kInstanceLockName), nullptr);
}

TEST_F(InstanceLockTest, ASecondCopyEndsSilentlyWithOne) {
  const auto first = InstanceLock::TryAcquire(kInstanceLockName);
  ASSERT_NE(first, nullptr);
  std::string output;
  EXPECT_EQ(RunSecondCopy(output), 1);
  EXPECT_EQ(output, "");
}

}  // namespace
}  // namespace gleanory
