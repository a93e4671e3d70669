/*
 * Checks how SiteConfig::FromEnvironment builds its settings from GLEANORY_* environment
 * variables. An unset or empty variable falls back to a default. A bad value throws
 * std::invalid_argument with the variable's name in the message. DataHome picks the data folder:
 * GLEANORY_HOME first, then a db/ folder beside the program, then XDG_DATA_HOME or HOME. Every
 * fixture starts by unsetting the five variables, so values from the shell running the tests
 * cannot change the results.
 */
#include "site/SiteConfig.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>

#include "ScopedEnv.h"
#include "TempDir.h"

namespace gleanory {
namespace {

// The five variables FromEnvironment reads. The fixture clears them all, and the empty-value test
// sets them all to "".
const char* const kVariables[] = {"GLEANORY_MAIN_HOST", "GLEANORY_QUESTION_HOST",
                                  "GLEANORY_CA_FILE", "GLEANORY_PAUSE_MS", "GLEANORY_HOME"};

// Every test starts from an environment without the settings.
class SiteConfigTest : public ::testing::Test {
 protected:
  // Unsets the variables in the constructor, so they are gone before any test body runs.
  SiteConfigTest() {
    for (const char* name : kVariables) env.Unset(name);
  }

  // Every change to the environment in these tests goes through this member.
  test::ScopedEnv env;
};

// A single unset pause variable still yields three different defaults: 500, 800 and 300 ms for
// result, question and directory pages.
TEST_F(SiteConfigTest, Defaults) {
  const SiteConfig config = SiteConfig::FromEnvironment();
  EXPECT_EQ(config.mainHost, "pondio.vexlo.co.jp");
  EXPECT_EQ(config.questionHost, "detail.pondio.vexlo.co.jp");
  EXPECT_EQ(config.caFile, "");
  EXPECT_EQ(config.resultPagePauseMs, 500);
  EXPECT_EQ(config.questionPagePauseMs, 800);
  EXPECT_EQ(config.directoryPagePauseMs, 300);
  // The default home is whatever DataHome chooses for the running program's folder.
  EXPECT_EQ(config.home, DataHome(ProgramFolder()));
}

// ProgramFolder is expected to be the folder holding the test executable, which is named
// site_tests.
TEST_F(SiteConfigTest, ProgramFolderHoldsTheTestProgram) {
  EXPECT_TRUE(std::filesystem::is_directory(ProgramFolder()));
  EXPECT_TRUE(std::filesystem::exists(ProgramFolder() / "site_tests"));
}

// Setting every variable to "" must give the same results as leaving them unset.
TEST_F(SiteConfigTest, EmptyValuesCountAsUnset) {
  for (const char* name : kVariables) env.Set(name, "");
  const SiteConfig config = SiteConfig::FromEnvironment();
  EXPECT_EQ(config.mainHost, "pondio.vexlo.co.jp");
  EXPECT_EQ(config.resultPagePauseMs, 500);
  EXPECT_EQ(config.home, DataHome(ProgramFolder()));
}

// Where db/ lives: GLEANORY_HOME first, then db/ beside the program, then
// the user's data folder.
TEST_F(SiteConfigTest, DataHomeFollowsTheVariablesAndTheProgramFolder) {
  // The program folder starts without db/, so the first checks fall through to the user's data
  // folder.
  test::TempDir dir;
  const std::filesystem::path program = dir / "bin";
  std::filesystem::create_directories(program);
  // HOME points into the temporary folder, so no real user folder is read.
  env.Set("HOME", (dir / "user").string());
  env.Unset("XDG_DATA_HOME");
  EXPECT_EQ(DataHome(program), dir / "user" / ".local" / "share" / "gleanory");
  // A relative XDG_DATA_HOME is skipped, and the HOME-based path is used instead.
  env.Set("XDG_DATA_HOME", "relative/data");  // not absolute: ignored
  EXPECT_EQ(DataHome(program), dir / "user" / ".local" / "share" / "gleanory");
  env.Set("XDG_DATA_HOME", (dir / "data").string());
  EXPECT_EQ(DataHome(program), dir / "data" / "gleanory");

  // Once db/ exists beside the program, that folder wins over both user variables.
  std::filesystem::create_directories(program / "db");  // a portable copy
  EXPECT_EQ(DataHome(program), program);

  // GLEANORY_HOME wins even over a db/ folder beside the program.
  env.Set("GLEANORY_HOME", (dir / "elsewhere").string());
  EXPECT_EQ(DataHome(program), dir / "elsewhere");
  EXPECT_EQ(SiteConfig::FromEnvironment().home, dir / "elsewhere");
}

// With no HOME and no XDG_DATA_HOME there is no user folder, so DataHome throws. A db/ folder
// beside the program makes the user folder unnecessary.
TEST_F(SiteConfigTest, DataHomeWithoutAnyUserFolderIsAnError) {
  test::TempDir dir;
  env.Unset("HOME");
  env.Unset("XDG_DATA_HOME");
  EXPECT_THROW(DataHome(dir.path()), std::invalid_argument);
  std::filesystem::create_directories(dir / "db");
  EXPECT_EQ(DataHome(dir.path()), dir.path());
}

// One GLEANORY_PAUSE_MS value sets all three pauses, and a host may carry a port.
TEST_F(SiteConfigTest, ReadsEveryVariable) {
  test::TempDir dir;
  // The CA file must exist, since a missing path is one of the rejected values below.
  test::WriteFileBytes(dir / "ca.pem", "certificate");
  env.Set("GLEANORY_MAIN_HOST", "127.0.0.1:4443");
  env.Set("GLEANORY_QUESTION_HOST", "localhost");
  env.Set("GLEANORY_CA_FILE", (dir / "ca.pem").string());
  env.Set("GLEANORY_PAUSE_MS", "0");
  env.Set("GLEANORY_HOME", dir.path().string());

  const SiteConfig config = SiteConfig::FromEnvironment();
  EXPECT_EQ(config.mainHost, "127.0.0.1:4443");
  EXPECT_EQ(config.questionHost, "localhost");
  EXPECT_EQ(config.caFile, (dir / "ca.pem").string());
  EXPECT_EQ(config.resultPagePauseMs, 0);
  EXPECT_EQ(config.questionPagePauseMs, 0);
  EXPECT_EQ(config.directoryPagePauseMs, 0);
  EXPECT_EQ(config.home, dir.path());
}

// One variable and a value that FromEnvironment must refuse.
struct BadValue {
  const char* variable;
  const char* value;
};

// Prints the case as VAR="value" in test output.
void PrintTo(const BadValue& bad, std::ostream* out) {
  *out << bad.variable << "=\"" << bad.value << '"';
}

// Inherits the fixture, so each case starts with all five variables unset and only its own
// variable set.
class SiteConfigRejectTest : public SiteConfigTest,
                             public ::testing::WithParamInterface<BadValue> {};

// Besides throwing, the error message must contain the variable's name.
TEST_P(SiteConfigRejectTest, NamesTheVariable) {
  env.Set(GetParam().variable, GetParam().value);
  try {
    SiteConfig::FromEnvironment();
    // Reached only when FromEnvironment returned without throwing.
    FAIL() << "accepted " << GetParam().value;
  } catch (const std::invalid_argument& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().variable), std::string::npos)
        << error.what();
  }
}

// A host must be a bare name with an optional port from 1 to 65535. A scheme, path, empty part,
// user info, space or non-digit port is refused. A pause must be plain non-negative digits; 600001
// and a value too big for an integer are refused. A CA file that does not exist is refused.
INSTANTIATE_TEST_SUITE_P(Values, SiteConfigRejectTest,
                         ::testing::Values(BadValue{"GLEANORY_MAIN_HOST", "https://example.jp"},
                                           BadValue{"GLEANORY_MAIN_HOST", "example.jp/search"},
                                           BadValue{"GLEANORY_MAIN_HOST", "example.jp:0"},
                                           BadValue{"GLEANORY_MAIN_HOST", "example.jp:65536"},
                                           BadValue{"GLEANORY_MAIN_HOST", "example.jp:"},
                                           BadValue{"GLEANORY_MAIN_HOST", ":443"},
                                           BadValue{"GLEANORY_MAIN_HOST", "user@example.jp"},
                                           BadValue{"GLEANORY_QUESTION_HOST", "a b"},
                                           BadValue{"GLEANORY_QUESTION_HOST", "host:44x"},
                                           BadValue{"GLEANORY_PAUSE_MS", "fast"},
                                           BadValue{"GLEANORY_PAUSE_MS", "-1"},
                                           BadValue{"GLEANORY_PAUSE_MS", "500ms"},
                                           BadValue{"GLEANORY_PAUSE_MS", "600001"},
                                           BadValue{"GLEANORY_PAUSE_MS", "99999999999999999999"},
                                           BadValue{"GLEANORY_CA_FILE", "/no/such/ca.pem"}));

}  // namespace
}  // namespace gleanory
