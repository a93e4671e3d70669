#pragma once

// The category database: the site's category tree (tables T01_Category1 and
// T02_Category2) and the register of the questions taken up in the current
// run (table T00_DATA), in one SQLite file.
//
// Text is stored as UTF-8 TEXT, so any SQLite tool shows the Japanese names
// readably; this API takes and returns UTF-8 too, and the callers convert
// to and from code page 932. Values are always bound as statement
// parameters, so a name or key keeps its exact text, apostrophes included.
//
// SQLite has no database password: the file is not encrypted. It holds only
// the site's public category names and the keys of public questions.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/Sqlite.h"

namespace gleanory {

// home/db/qvd_data.db: where the category database lives under the folder `home`.
std::filesystem::path CategoryDatabasePath(const std::filesystem::path& home);

// Creates a category database at `path`: the three tables, the 18 top-level
// categories in CT1_ID order, no sub-categories and an empty register. Makes
// the folder when it is missing. Refuses (StoreError) to replace an existing
// file unless `force`; a failed creation leaves an existing file untouched.
void CreateCategoryDatabase(const std::filesystem::path& path, bool force);

// One row of the category tree of a top-level category.
struct CategoryRow {
  int ct3Id = 0;     // 0 for a middle category, 1, 2, ... for its sub-categories
  std::string code;  // the site's category number
  std::string name;
};

// A row of the sub-category table as the category import writes it.
struct SubCategoryRow {
  int ct1Id = 0;  // the top-level category
  int ct2Id = 0;  // the middle category within it, from 1
  int ct3Id = 0;  // 0 for the middle category itself, 1, 2, ... for its sub-categories
  std::string name;
  std::string code;
};

// The one connection to an existing category database. Every failure is a
// StoreError whose message names the file and says what to do.
class CategoryDatabase {
 public:
  static constexpr std::chrono::milliseconds kDefaultBusyTimeout{5000};

  // Opens the file for reading and writing; never creates it. Checks at once
  // that it is an SQLite file holding the three tables with their columns.
  // `busyTimeout` is how long a statement waits for another program's lock.
  explicit CategoryDatabase(const std::filesystem::path& path,
                            std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout);

  const std::filesystem::path& path() const { return connection_.path(); }

  // The names of the top-level categories in CT1_ID order.
  std::vector<std::string> TopLevelNames();

  // The rows of top-level category `ct1Id`, ordered by CT2_ID, CT3_ID: each
  // middle category followed by its sub-categories.
  std::vector<CategoryRow> CategoryRows(int ct1Id);

  // Seen-question register. Empties it (at the start of every run).
  void ClearSeenQuestions();
  // Whether `pageKey` is registered.
  bool IsQuestionSeen(std::string_view pageKey);
  // Registers `pageKey` (without looking whether it is there already).
  void AddSeenQuestion(std::string_view pageKey);
  // Looks `pageKey` up and registers it when it is new; true when it was
  // registered already, so the caller skips the question.
  bool CheckSeenQuestion(std::string_view pageKey);

  // Category import. The CT1_ID of the top-level category named exactly `name`.
  std::optional<int> FindTopLevelId(std::string_view name);
  // Replaces every row of the sub-category table with `rows`, in one
  // transaction: on failure the previous rows stay.
  void ReplaceSubCategories(const std::vector<SubCategoryRow>& rows);

 private:
  sqlite::Connection connection_;
};

}  // namespace gleanory
