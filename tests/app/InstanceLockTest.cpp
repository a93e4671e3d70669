// The single-instance guard: a second copy brings the running copy's window
// to the front and ends at once, silently, with 1.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QProcess>
#include <QWidget>
#include <cstdio>

#include "AppTestSupport.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "app/InstanceLock.h"
#include "app/ShowRequest.h"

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

TEST_F(InstanceLockTest, ASecondCopyBringsTheMinimisedWindowToTheFront) {
  const auto first = InstanceLock::TryAcquire(kInstanceLockName);
  ASSERT_NE(first, nullptr);
  QWidget window;
  window.showMinimized();
  ASSERT_TRUE(window.isMinimized());
  // Nobody listens yet: no answer.
  EXPECT_FALSE(AskRunningCopyToShow(ShowRequestSocketPath(kInstanceLockName),
                                    std::chrono::milliseconds(500)));
  int requests = 0;
  const ShowRequestListener listener(ShowRequestSocketPath(kInstanceLockName), [&] {
    ++requests;
    BringToFront(window);
  });
  ASSERT_TRUE(listener.IsListening());
  EXPECT_EQ(ShowRequestSocketPath(kInstanceLockName),
            runtime_.path() / "Vexlo_Pondio_Search.socket");

  // The second copy waits for the answer, so the window's events go on meanwhile.
  QProcess second;
  second.setProcessChannelMode(QProcess::MergedChannels);
  second.start(GLEANORY_EXE, {});
  ASSERT_TRUE(test::WaitFor([&] { return second.state() == QProcess::NotRunning; }));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 1);
  EXPECT_EQ(second.readAll().toStdString(), "");
  EXPECT_EQ(requests, 1);
  EXPECT_FALSE(window.isMinimized());
  EXPECT_TRUE(window.isVisible());
}

}  // namespace
}  // namespace gleanory
