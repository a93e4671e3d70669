#include "store/CategoryDatabase.h"

#include <sqlite3.h>

#include <system_error>

#include "store/CategorySchema.h"
#include "store/StoreError.h"

namespace gleanory {
namespace {

sqlite::Connection OpenExisting(const std::filesystem::path& path,
                                std::chrono::milliseconds busyTimeout) {
  std::error_code error;
  if (!std::filesystem::exists(path, error))
    throw StoreError("the category database " + QuotedPath(path) +
                     " does not exist; run `gleanory init-db` to create it");
  sqlite::Connection connection(path, SQLITE_OPEN_READWRITE, busyTimeout);
  CheckCategorySchema(connection);
  // Write-ahead log with commits that are not synced to disk one by one:
  // the seen-question register gets a row per question, and a sync per row
  // would cost more than the rest of the question's work. The register is
  // emptied at every run start, so losing its last rows to a power cut
  // costs nothing; in WAL mode such a cut never corrupts the file. The
  // category import syncs its own commit (ReplaceSubCategories).
  connection.Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL");
  return connection;
}

// Seeds the top-level categories, numbered from 1 in the order of the list.
void AddTopLevelCategories(sqlite::Connection& connection) {
  auto insert = connection.Prepare("INSERT INTO T01_Category1 (CT1_ID, CT1_Name) VALUES (?1, ?2)");
  long long id = 0;
  for (std::string_view name : kTopLevelCategoryNames) {
    insert.Bind(1, ++id).Bind(2, name);
    insert.Run();
  }
}

// Removes the SQLite side files of `path` (a journal left by a crash would
// otherwise be played back into the new database that replaces it).
void RemoveSideFiles(const std::filesystem::path& path) {
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    std::filesystem::path side = path;
    side += suffix;
    std::filesystem::remove(side);
  }
}

}  // namespace

std::filesystem::path CategoryDatabasePath(const std::filesystem::path& home) {
  return home / "db" / "qvd_data.db";
}

void CreateCategoryDatabase(const std::filesystem::path& path, bool force) {
  std::error_code error;
  if (!force && std::filesystem::exists(path, error))
    throw StoreError(
        "the category database " + QuotedPath(path) +
        " already exists and was left unchanged; `gleanory init-db --force` replaces it");
  // Built beside the target and moved over it only when complete.
  std::filesystem::path building = path;
  building += ".new";
  try {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::filesystem::remove(building);
    RemoveSideFiles(building);
    {
      sqlite::Connection connection(building, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                    CategoryDatabase::kDefaultBusyTimeout);
      sqlite::Transaction transaction(connection);
      CreateCategoryTables(connection);
      AddTopLevelCategories(connection);
      transaction.Commit();
    }
    RemoveSideFiles(path);
    std::filesystem::rename(building, path);
  } catch (const std::filesystem::filesystem_error& failure) {
    std::filesystem::remove(building, error);
    throw StoreError("cannot create the category database " + QuotedPath(path) + ": " +
                     failure.code().message());
  } catch (...) {
    std::filesystem::remove(building, error);
    throw;
  }
}

CategoryDatabase::CategoryDatabase(const std::filesystem::path& path,
                                   std::chrono::milliseconds busyTimeout)
    : connection_(OpenExisting(path, busyTimeout)) {}

std::vector<std::string> CategoryDatabase::TopLevelNames() {
  auto query = connection_.Prepare("SELECT CT1_Name FROM T01_Category1 ORDER BY CT1_ID");
  std::vector<std::string> names;
  while (query.Step()) names.push_back(query.ColumnText(0));
  return names;
}

std::vector<CategoryRow> CategoryDatabase::CategoryRows(int ct1Id) {
  auto query = connection_.Prepare(
      "SELECT CT3_ID, CT3_Code, CT3_Name FROM T02_Category2 WHERE CT1_ID = ?1"
      " ORDER BY CT1_ID, CT2_ID, CT3_ID");
  query.Bind(1, ct1Id);
  std::vector<CategoryRow> rows;
  while (query.Step())
    rows.push_back(
        {static_cast<int>(query.ColumnInt(0)), query.ColumnText(1), query.ColumnText(2)});
  return rows;
}

void CategoryDatabase::ClearSeenQuestions() {
  connection_.Execute("DELETE FROM T00_DATA");
}

bool CategoryDatabase::IsQuestionSeen(std::string_view pageKey) {
  auto query = connection_.Prepare("SELECT PageKey FROM T00_DATA WHERE PageKey = ?1");
  query.Bind(1, pageKey);
  return query.Step();
}

void CategoryDatabase::AddSeenQuestion(std::string_view pageKey) {
  auto insert = connection_.Prepare("INSERT INTO T00_DATA (PageKey) VALUES (?1)");
  insert.Bind(1, pageKey);
  insert.Run();
}

bool CategoryDatabase::CheckSeenQuestion(std::string_view pageKey) {
  if (IsQuestionSeen(pageKey)) return true;
  AddSeenQuestion(pageKey);
  return false;
}

std::optional<int> CategoryDatabase::FindTopLevelId(std::string_view name) {
  auto query = connection_.Prepare("SELECT CT1_ID FROM T01_Category1 WHERE CT1_Name = ?1");
  query.Bind(1, name);
  if (!query.Step()) return std::nullopt;
  return static_cast<int>(query.ColumnInt(0));
}

void CategoryDatabase::ReplaceSubCategories(const std::vector<SubCategoryRow>& rows) {
  // The rebuilt category table is synced to disk when it is committed. On
  // failure the connection keeps syncing every commit: safe, only slower.
  connection_.Execute("PRAGMA synchronous=FULL");
  sqlite::Transaction transaction(connection_);
  connection_.Execute("DELETE FROM T02_Category2");
  auto insert = connection_.Prepare(
      "INSERT INTO T02_Category2 (CT1_ID, CT2_ID, CT3_ID, CT3_Name, CT3_Code)"
      " VALUES (?1, ?2, ?3, ?4, ?5)");
  for (const SubCategoryRow& row : rows) {
    insert.Bind(1, row.ct1Id)
        .Bind(2, row.ct2Id)
        .Bind(3, row.ct3Id)
        .Bind(4, row.name)
        .Bind(5, row.code);
    insert.Run();
  }
  transaction.Commit();
  connection_.Execute("PRAGMA synchronous=NORMAL");
}

}  // namespace gleanory
