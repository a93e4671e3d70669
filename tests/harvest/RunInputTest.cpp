#include "harvest/RunInput.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "HarvestTestSupport.h"

namespace gleanory {
namespace {

using test::Cp932;

TEST(NormalizeKeywordTest, IdeographicSpacesBecomeBlanksAndTheEndsAreTrimmed) {
  EXPECT_EQ(NormalizeKeyword(Cp932("\u3000 猫\u3000犬 \t\u3000")), Cp932("猫 犬"));
  EXPECT_EQ(NormalizeKeyword(Cp932(" \u3000\u3000 ")), "");
  EXPECT_EQ(NormalizeKeyword(""), "");
  // 0x81 0x40 inside another character is not an ideographic space:
  // "\x81\x81" is one character followed by "@".
  EXPECT_EQ(NormalizeKeyword("\x81\x81\x40"), "\x81\x81\x40");
}

TEST(WithCsvExtensionTest, AppendsCsvUnlessTheNameEndsInIt) {
  struct Case {
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"out", "out.csv"},     {"out.txt", "out.txt.csv"},     {"dir/out.CSV", "dir/out.CSV"},
      {"out.cSv", "out.cSv"}, {"a.csv/out", "a.csv/out.csv"}, {"out.csv.bak", "out.csv.bak.csv"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithCsvExtension(c.path).string(), c.expected) << c.path;
}

// Mode bits are honoured even for root: a file or folder that no one may
// write is refused before the run, whoever runs it.
TEST(CheckOutputTargetTest, ReadOnlyFilesAndFoldersAreRefusedAndFoldersAreInUse) {
  test::TempDir dir;
  const auto readOnlyFolder = dir / "read-only";
  std::filesystem::create_directories(readOnlyFolder);
  test::WriteFileBytes(readOnlyFolder / "old.csv", "old");
  test::WriteFileBytes(dir / "plain.csv", "old");
  test::WriteFileBytes(dir / "read-only.csv", "old");
  std::filesystem::create_directories(dir / "folder.csv");
  ASSERT_EQ(chmod((dir / "read-only.csv").c_str(), 0444), 0);
  ASSERT_EQ(chmod(readOnlyFolder.c_str(), 0555), 0);
  struct Case {
    std::filesystem::path path;
    OutputTarget expected;
  };
  const Case cases[] = {
      {dir / "new.csv", OutputTarget::kWritable},
      {dir / "plain.csv", OutputTarget::kWritable},
      {dir / "missing" / "new.csv", OutputTarget::kWritable},  // the run reports the folder
      {dir / "folder.csv", OutputTarget::kInUse},
      {dir / "read-only.csv", OutputTarget::kNotWritable},
      {readOnlyFolder / "new.csv", OutputTarget::kNotWritable},
      {readOnlyFolder / "old.csv", OutputTarget::kNotWritable},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckOutputTarget(c.path), c.expected) << c.path;
  EXPECT_EQ(test::ReadFileBytes(dir / "read-only.csv"), "old");
  chmod(readOnlyFolder.c_str(), 0755);  // so that the folder can be removed
}

// What the system refuses another user: a file of root's without write
// permission for others, and root's file in a folder with the sticky bit.
// The check runs in a child process that has given up root.
TEST(CheckOutputTargetTest, TheSystemsOwnCheckHoldsForAnotherUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
  test::TempDir dir;
  const auto open = dir / "open";
  const auto sticky = dir / "sticky";
  std::filesystem::create_directories(open);
  std::filesystem::create_directories(sticky);
  test::WriteFileBytes(open / "roots.csv", "old");
  test::WriteFileBytes(sticky / "roots.csv", "old");
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(open.c_str(), 0777), 0);
  ASSERT_EQ(chmod(sticky.c_str(), 01777), 0);
  ASSERT_EQ(chmod((open / "roots.csv").c_str(), 0644), 0);
  ASSERT_EQ(chmod((sticky / "roots.csv").c_str(), 0666), 0);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(10);
    if (access(open.c_str(), X_OK) != 0) _exit(11);  // a temporary folder closed to others
    const bool asExpected = CheckOutputTarget(open / "roots.csv") == OutputTarget::kNotWritable &&
                            CheckOutputTarget(open / "new.csv") == OutputTarget::kWritable &&
                            CheckOutputTarget(sticky / "roots.csv") == OutputTarget::kNotWritable &&
                            CheckOutputTarget(sticky / "new.csv") == OutputTarget::kWritable;
    _exit(asExpected ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 11) GTEST_SKIP() << "the temporary folder is closed to other users";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: the child could not become another user";
}

}  // namespace
}  // namespace gleanory
