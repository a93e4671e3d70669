#include "store/CategorySchema.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "store/Sqlite.h"
#include "store/StoreError.h"

namespace gleanory {
namespace {

struct TableLayout {
  std::string_view name;
  std::initializer_list<std::string_view> columns;
};

// The tables, and the columns of each, that CheckCategorySchema requires, in the order it checks
// them.
const TableLayout kTables[] = {
    {"T01_Category1", {"CT1_ID", "CT1_Name"}},
    {"T02_Category2", {"CT1_ID", "CT2_ID", "CT3_ID", "CT3_Name", "CT3_Code"}},
    {"T00_DATA", {"PageKey"}},
};

// SQLite compares identifiers without regard to ASCII letter case.
bool SameIdentifier(std::string_view a, std::string_view b) {
  // std::ranges::equal also compares the lengths, so "CT1_ID" never matches "CT1_IDX".
  return std::ranges::equal(a, b, [](char x, char y) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    return lower(x) == lower(y);
  });
}

std::vector<std::string> ColumnsOf(sqlite::Connection& connection, std::string_view table) {
  auto query = connection.Prepare("SELECT name FROM pragma_table_info(?1)");
  query.Bind(1, table);
  std::vector<std::string> columns;
  while (query.Step()) columns.push_back(query.ColumnText(0));
  return columns;
}

}  // namespace

// Position i holds the name whose CT1_ID is i + 1.
const std::array<std::string_view, 18> kTopLevelCategoryNames = {
    "エンターテインメントと趣味",
    "暮らしと生活ガイド",
    "健康、美容とファッション",
    "マナー、冠婚葬祭",
    "生き方と恋愛、人間関係の悩み",
    "子育てと学校",
    "Vexlo! JAPAN",
    "インターネット、通信",
    "スマートデバイス、PC、家電",
    "コンピュータテクノロジー",
    "教養と学問、サイエンス",
    "ビジネス、経済とお金",
    "ニュース、政治、国際情勢",
    "職業とキャリア",
    "スポーツ、アウトドア、車",
    "地域、旅行、お出かけ",
    "その他",
    "おしゃべり、雑談",
};

void CreateCategoryTables(sqlite::Connection& connection) {
  // The statements have no IF NOT EXISTS, so Execute throws a StoreError on a file that already
  // holds one of these tables. The T02 index matches the CT1_ID, CT2_ID, CT3_ID order in which the
  // rows are read.
  connection.Execute(
      "CREATE TABLE T01_Category1 (CT1_ID INTEGER PRIMARY KEY, CT1_Name TEXT NOT NULL);"
      "CREATE TABLE T02_Category2 (CT1_ID INTEGER NOT NULL, CT2_ID INTEGER NOT NULL,"
      " CT3_ID INTEGER NOT NULL, CT3_Name TEXT NOT NULL, CT3_Code TEXT NOT NULL);"
      "CREATE INDEX T02_Category2_Order ON T02_Category2 (CT1_ID, CT2_ID, CT3_ID);"
      "CREATE TABLE T00_DATA (PageKey TEXT NOT NULL);"
      "CREATE INDEX T00_DATA_PageKey ON T00_DATA (PageKey);");
}

void CheckCategorySchema(sqlite::Connection& connection) {
  const std::string file = QuotedPath(connection.path());
  const std::string remedy =
      "; it is not a usable category database: move it away and run `gleanory init-db` to "
      "create a new one";
  for (const TableLayout& table : kTables) {
    const std::vector<std::string> present = ColumnsOf(connection, table.name);
    if (present.empty())
      throw StoreError("the table " + std::string(table.name) + " is missing from " + file +
                       remedy);
    for (std::string_view column : table.columns) {
      const bool found = std::ranges::any_of(
          present, [&](const std::string& name) { return SameIdentifier(name, column); });
      if (!found)
        throw StoreError("the column " + std::string(column) + " of table " +
                         std::string(table.name) + " is missing from " + file + remedy);
    }
  }
}

}  // namespace gleanory
