/*
 * Tests CategoryDatabase and CreateCategoryDatabase on a real SQLite file in a temporary home. The
 * file holds the top-level category names, the sub-category rows, and a register of question keys
 * already seen. RawConnection opens the same file as a second, independent connection. That lets
 * tests inspect the file, spoil it, add a trigger or hold a lock. The tests pin down the error
 * messages: each names the file and says what is wrong. A failed call must leave both the data and
 * the connection usable.
 */
#include "store/CategoryDatabase.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "store/CategorySchema.h"
#include "store/Sqlite.h"
#include "store/StoreError.h"

namespace gleanory {
namespace {

using namespace std::chrono_literals;
using test::TempDir;

// The message of the StoreError that `action` throws; fails the test when none comes.
std::string StoreErrorOf(const std::function<void()>& action) {
  // Runs the action and returns the message only if a StoreError escapes it. Other exception types
  // pass through to gtest.
  try {
    action();
  } catch (const StoreError& error) {
    return error.what();
  }
  // ADD_FAILURE does not stop the test. The empty string then also makes the caller's find checks
  // fail.
  ADD_FAILURE() << "no StoreError";
  return {};
}

// A direct connection for setting up and inspecting files the way another program would.
sqlite::Connection RawConnection(const std::filesystem::path& path) {
  // The 50 ms busy timeout keeps lock tests short when this connection meets a lock.
  return sqlite::Connection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, 50ms);
}

// Copies any range of names, such as an array of C strings, into strings so that EXPECT_EQ can
// compare it with TopLevelNames.
std::vector<std::string> AsStrings(const auto& names) {
  return {names.begin(), names.end()};
}

// Creates a fresh database file, without force, before each test.
class CategoryDatabaseTest : public ::testing::Test {
 protected:
  CategoryDatabaseTest() { CreateCategoryDatabase(path_, false); }

  TempDir home_;
  // Declared after home_, so home_ is built first and its path is valid here.
  std::filesystem::path path_ = CategoryDatabasePath(home_.path());
};

// The file is db/qvd_data.db under the given home.
TEST(CategoryDatabasePathTest, IsQvdDataDbInTheDbFolderOfHome) {
  EXPECT_EQ(CategoryDatabasePath("/opt/gleanory"),
            std::filesystem::path("/opt/gleanory/db/qvd_data.db"));
}

// A new file has the built-in top-level names in list order, no sub-category rows and no seen
// questions.
TEST_F(CategoryDatabaseTest, NewDatabaseHoldsTheTopLevelCategoriesInOrderAsUtf8Text) {
  CategoryDatabase database(path_);
  EXPECT_EQ(database.TopLevelNames(), AsStrings(kTopLevelCategoryNames));
  EXPECT_EQ(database.TopLevelNames().front(), "エンターテインメントと趣味");
  EXPECT_EQ(database.TopLevelNames().back(), "おしゃべり、雑談");
  EXPECT_TRUE(database.CategoryRows(1).empty());
  EXPECT_FALSE(database.IsQuestionSeen("123"));

  auto raw = RawConnection(path_);
  // typeof reports "text", which shows the names are stored as text values.
  auto query = raw.Prepare("SELECT typeof(CT1_Name), CT1_Name FROM T01_Category1 WHERE CT1_ID = 7");
  ASSERT_TRUE(query.Step());
  EXPECT_EQ(query.ColumnText(0), "text");
  EXPECT_EQ(query.ColumnText(1), "Vexlo! JAPAN");
}

// Rows are tuples of top-level id, middle id, sub id, name and code. Closing the first connection
// at the brace and reopening proves the data was written to the file.
TEST_F(CategoryDatabaseTest, DataSurvivesReopening) {
  {
    CategoryDatabase database(path_);
    database.AddSeenQuestion("42");
    database.ReplaceSubCategories({{3, 1, 0, "中分類", "2078297"}});
  }
  CategoryDatabase database(path_);
  EXPECT_TRUE(database.IsQuestionSeen("42"));
  ASSERT_EQ(database.CategoryRows(3).size(), 1u);
  EXPECT_EQ(database.CategoryRows(3)[0].name, "中分類");
}

// Without force, an existing file is neither opened nor replaced. Its bytes stay exactly as they
// were.
TEST_F(CategoryDatabaseTest, CreateRefusesToReplaceAnExistingFileWithoutForce) {
  test::WriteFileBytes(path_, "not ours");
  const std::string message = StoreErrorOf([&] { CreateCategoryDatabase(path_, false); });
  EXPECT_NE(message.find(path_.string()), std::string::npos) << message;
  EXPECT_NE(message.find("already exists"), std::string::npos) << message;
  EXPECT_EQ(test::ReadFileBytes(path_), "not ours");
}

// Force rebuilds the file: old rows and seen questions are gone, and the 18 top-level names are
// back.
TEST_F(CategoryDatabaseTest, CreateWithForceReplacesTheFileWithAFreshDatabase) {
  {
    CategoryDatabase database(path_);
    database.AddSeenQuestion("42");
    database.ReplaceSubCategories({{3, 1, 0, "中分類", "2078297"}});
  }
  CreateCategoryDatabase(path_, true);
  CategoryDatabase database(path_);
  EXPECT_FALSE(database.IsQuestionSeen("42"));
  EXPECT_TRUE(database.CategoryRows(3).empty());
  EXPECT_EQ(database.TopLevelNames().size(), 18u);
  // No sibling file ending in ".new" may be left after a forced create.
  EXPECT_FALSE(std::filesystem::exists(path_.string() + ".new"));
}

// A file named db blocks the folder from being created. The error names the database path, and the
// blocking file is left unchanged.
TEST(CreateCategoryDatabaseTest, FailureNamesTheFileAndLeavesNothingBehind) {
  TempDir home;
  test::WriteFileBytes(home / "db", "a file where the folder should be");
  const auto path = CategoryDatabasePath(home.path());
  const std::string message = StoreErrorOf([&] { CreateCategoryDatabase(path, false); });
  EXPECT_NE(message.find(path.string()), std::string::npos) << message;
  EXPECT_EQ(test::ReadFileBytes(home / "db"), "a file where the folder should be");
}

// CheckSeenQuestion returns false the first time it meets a key and registers the key, so a second
// call returns true. Keys must match exactly: "12" is not found through "123".
TEST_F(CategoryDatabaseTest, SeenQuestionRegisterAnswersAndRegisters) {
  CategoryDatabase database(path_);
  EXPECT_FALSE(database.CheckSeenQuestion("123"));
  EXPECT_TRUE(database.CheckSeenQuestion("123"));
  EXPECT_FALSE(database.CheckSeenQuestion("1234"));
  EXPECT_FALSE(database.IsQuestionSeen("12"));

  // After ClearSeenQuestions, IsQuestionSeen only reports; CheckSeenQuestion is what adds "123"
  // back.
  database.ClearSeenQuestions();
  EXPECT_FALSE(database.IsQuestionSeen("123"));
  EXPECT_FALSE(database.CheckSeenQuestion("123"));
  EXPECT_TRUE(database.IsQuestionSeen("123"));
}

// The register gets a row per question; its commits go to a write-ahead log
// that other connections read at once.
TEST_F(CategoryDatabaseTest, TheFileIsKeptInWriteAheadLogMode) {
  CategoryDatabase database(path_);
  database.AddSeenQuestion("1");
  auto raw = RawConnection(path_);
  auto mode = raw.Prepare("PRAGMA journal_mode");
  ASSERT_TRUE(mode.Step());
  EXPECT_EQ(mode.ColumnText(0), "wal");
  auto rows = raw.Prepare("SELECT count(*) FROM T00_DATA");
  ASSERT_TRUE(rows.Step());
  EXPECT_EQ(rows.ColumnInt(0), 1);
}

// Keys full of quotes are stored and matched as literal text. An injected OR does not match the
// key "1", and the DELETE text does not remove any row.
TEST_F(CategoryDatabaseTest, KeysWithApostrophesKeepTheirTextAndCannotChangeAStatement) {
  CategoryDatabase database(path_);
  database.AddSeenQuestion("1");
  const std::string injected = "x' OR '1'='1";
  EXPECT_FALSE(database.IsQuestionSeen(injected));
  EXPECT_FALSE(database.CheckSeenQuestion(injected));
  EXPECT_TRUE(database.IsQuestionSeen(injected));
  EXPECT_FALSE(database.IsQuestionSeen("x"));
  EXPECT_FALSE(database.CheckSeenQuestion("it's"));
  EXPECT_TRUE(database.CheckSeenQuestion("it's"));

  const std::string dropper = "'); DELETE FROM T00_DATA; --";
  database.AddSeenQuestion(dropper);
  EXPECT_TRUE(database.IsQuestionSeen("1"));
  EXPECT_TRUE(database.IsQuestionSeen(dropper));
}

// Rows come back sorted by middle id and then sub id, whatever order they were stored in. Only the
// requested top-level id's rows are returned, and ids with no rows give an empty list.
TEST_F(CategoryDatabaseTest, CategoryRowsComeInTreeOrderForOneTopLevelCategoryOnly) {
  CategoryDatabase database(path_);
  database.ReplaceSubCategories({
      {2, 2, 1, "B1", "21"},
      {2, 1, 2, "A2", "12"},
      {3, 1, 0, "other", "99"},
      {2, 2, 0, "B", "20"},
      {2, 1, 0, "A", "10"},
      {2, 1, 1, "A1", "11"},
  });
  std::vector<std::string> seen;
  for (const CategoryRow& row : database.CategoryRows(2))
    seen.push_back(std::to_string(row.ct3Id) + ":" + row.name + ":" + row.code);
  EXPECT_EQ(seen, (std::vector<std::string>{"0:A:10", "1:A1:11", "2:A2:12", "0:B:20", "1:B1:21"}));
  EXPECT_TRUE(database.CategoryRows(4).empty());
  EXPECT_TRUE(database.CategoryRows(0).empty());
}

// Each replace drops every previous row, across all top-level ids. An empty list leaves no rows at
// all.
TEST_F(CategoryDatabaseTest, ReplaceSubCategoriesDropsTheOldRows) {
  CategoryDatabase database(path_);
  database.ReplaceSubCategories({{2, 1, 0, "old", "1"}, {5, 1, 0, "old too", "2"}});
  database.ReplaceSubCategories({{2, 1, 0, "new", "3"}});
  ASSERT_EQ(database.CategoryRows(2).size(), 1u);
  EXPECT_EQ(database.CategoryRows(2)[0].name, "new");
  EXPECT_TRUE(database.CategoryRows(5).empty());
  database.ReplaceSubCategories({});
  EXPECT_TRUE(database.CategoryRows(2).empty());
}

// The trigger is added through a separate connection, which closes at the brace before
// CategoryDatabase opens.
TEST_F(CategoryDatabaseTest, FailedReplaceKeepsThePreviousRows) {
  {
    auto raw = RawConnection(path_);
    raw.Execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON T02_Category2 WHEN NEW.CT3_Name = 'refused'"
        " BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
  }
  CategoryDatabase database(path_);
  database.ReplaceSubCategories({{2, 1, 0, "kept", "1"}});
  // The first row inserts, then the trigger aborts the second. The StoreError carries SQLite's
  // message, and the earlier "kept" row survives. So the whole replacement rolls back as a unit.
  const std::string message = StoreErrorOf([&] {
    database.ReplaceSubCategories({{2, 1, 0, "first", "2"}, {2, 2, 0, "refused", "3"}});
  });
  EXPECT_NE(message.find("refused by test"), std::string::npos) << message;
  ASSERT_EQ(database.CategoryRows(2).size(), 1u);
  EXPECT_EQ(database.CategoryRows(2)[0].name, "kept");
  // A following replace succeeds, which shows no transaction was left open after the failure.
  database.ReplaceSubCategories({{2, 1, 0, "after", "4"}});  // no transaction left open
  EXPECT_EQ(database.CategoryRows(2)[0].name, "after");
}

TEST_F(CategoryDatabaseTest, NamesWithApostrophesKeepTheirText) {
  CategoryDatabase database(path_);
  const std::string name = "Children's Books 'n' Toys";
  const std::string code = "1'2";
  database.ReplaceSubCategories({{2, 1, 0, name, code}});
  ASSERT_EQ(database.CategoryRows(2).size(), 1u);
  EXPECT_EQ(database.CategoryRows(2)[0].name, name);
  EXPECT_EQ(database.CategoryRows(2)[0].code, code);

  // Quoted names used as lookups match nothing.
  EXPECT_EQ(database.FindTopLevelId("その他' OR '1'='1"), std::nullopt);
  EXPECT_EQ(database.FindTopLevelId("' OR ''='"), std::nullopt);
}

// Ids follow list order starting at 1. A trailing space or an empty name gives nullopt.
TEST_F(CategoryDatabaseTest, FindTopLevelIdMatchesTheExactName) {
  CategoryDatabase database(path_);
  EXPECT_EQ(database.FindTopLevelId("エンターテインメントと趣味"), 1);
  EXPECT_EQ(database.FindTopLevelId("その他"), 17);
  EXPECT_EQ(database.FindTopLevelId("おしゃべり、雑談"), 18);
  EXPECT_EQ(database.FindTopLevelId("その他 "), std::nullopt);
  EXPECT_EQ(database.FindTopLevelId(""), std::nullopt);
}

// A way to spoil a freshly created file, and the text the opening error must contain.
struct UnusableFileCase {
  const char* name;
  std::function<void(const std::filesystem::path&)> spoil;
  const char* expected;  // a piece of the message besides the file name
};

void PrintTo(const UnusableFileCase& fileCase, std::ostream* out) {
  *out << fileCase.name;
}

class UnusableFileTest : public ::testing::TestWithParam<UnusableFileCase> {};

// The error must contain the path in QuotedPath's form plus the case's text. The 50 ms timeout
// bounds any wait on the spoiled file.
TEST_P(UnusableFileTest, OpeningGivesAClearErrorNamingTheFile) {
  TempDir home;
  const auto path = CategoryDatabasePath(home.path());
  CreateCategoryDatabase(path, false);
  GetParam().spoil(path);
  const std::string message = StoreErrorOf([&] { CategoryDatabase database(path, 50ms); });
  EXPECT_NE(message.find(QuotedPath(path)), std::string::npos) << message;
  EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnusableFileTest,
    ::testing::Values(
        UnusableFileCase{"Missing", [](const auto& path) { std::filesystem::remove(path); },
                         "does not exist; run `gleanory init-db`"},
        UnusableFileCase{
            "NotADatabase",
            [](const auto& path) { test::WriteFileBytes(path, std::string(4096, 'x')); },
            "is not an SQLite database"},
        UnusableFileCase{
            "TableMissing",
            [](const auto& path) { RawConnection(path).Execute("DROP TABLE T00_DATA"); },
            "table T00_DATA is missing"},
        UnusableFileCase{"ColumnMissing",
                         [](const auto& path) {
                           // Rebuilds T02_Category2 without its CT3_Code column. The error names
                           // the column and the table.
                           RawConnection(path).Execute(
                               "DROP TABLE T02_Category2;"
                               "CREATE TABLE T02_Category2 (CT1_ID, CT2_ID, CT3_ID, CT3_Name)");
                         },
                         "column CT3_Code of table T02_Category2 is missing"},
        UnusableFileCase{"Folder",
                         [](const auto& path) {
                           // A folder where the file should be gives a "cannot open" error.
                           std::filesystem::remove(path);
                           std::filesystem::create_directory(path);
                         },
                         "cannot open"}),
    [](const auto& info) { return std::string(info.param.name); });

// BEGIN EXCLUSIVE on the other connection stays in force until it is destroyed, so opening fails
// after the 50 ms timeout.
TEST(LockedDatabaseTest, OpeningALockedFileNamesItAndSaysSo) {
  TempDir home;
  const auto path = CategoryDatabasePath(home.path());
  CreateCategoryDatabase(path, false);
  auto other = RawConnection(path);
  other.Execute("BEGIN EXCLUSIVE");
  const std::string message = StoreErrorOf([&] { CategoryDatabase database(path, 50ms); });
  EXPECT_NE(message.find(path.string()), std::string::npos) << message;
  EXPECT_NE(message.find("is locked by another program"), std::string::npos) << message;
}

// Opened before the lock is taken, so here the lock is met by a statement rather than by opening.
TEST(LockedDatabaseTest, AStatementMeetingALockNamesTheFileAndLeavesTheDatabaseUsable) {
  TempDir home;
  const auto path = CategoryDatabasePath(home.path());
  CreateCategoryDatabase(path, false);
  CategoryDatabase database(path, 50ms);
  {
    auto other = RawConnection(path);
    other.Execute("BEGIN EXCLUSIVE");
    const std::string message = StoreErrorOf([&] { database.CheckSeenQuestion("7"); });
    EXPECT_NE(message.find(path.string()), std::string::npos) << message;
    EXPECT_NE(message.find("is locked by another program"), std::string::npos) << message;
  }
  // The lock ends with `other` at the brace. Now "7" reads as unseen, so the call that failed
  // registered nothing and the connection still works.
  EXPECT_FALSE(database.CheckSeenQuestion("7"));
}

}  // namespace
}  // namespace gleanory
