/*
 * Tests the category directory import. DirectoryCode takes a category code from the last piece of
 * a link. CategoryDirectoryUrl and CategoryDirectoryFile name the page and the file it is saved
 * to. ImportCategories fetches the page from a local HTTPS test server, keeps it, and replaces the
 * T02_Category2 table with the categories it parses. Each fixture seeds one old row, so the
 * failure tests can show that a failed, stopped or fruitless import leaves the table as it was.
 */
#include "harvest/CategoryImport.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <string>
#include <tuple>
#include <vector>

#include "Fixtures.h"
#include "HarvestTestSupport.h"
#include "TestHttpsServer.h"
#include "site/Download.h"
#include "store/Sqlite.h"

namespace gleanory {
namespace {

using namespace std::chrono_literals;
using test::Cp932;
using test::TestHttpsServer;

// CT1_ID, CT2_ID, CT3_ID, CT3_Name, CT3_Code (UTF-8)
using Row = std::tuple<int, int, int, std::string, std::string>;

using test::DirectoryFixture;

// The sub-category table in the order the rows were stored.
std::vector<Row> StoredRows(const std::filesystem::path& databasePath) {
  sqlite::Connection connection(databasePath, SQLITE_OPEN_READONLY, 50ms);
  // ORDER BY rowid returns the rows in insertion order, which the expected vectors rely on, since
  // CT3_ID values such as 1 can repeat.
  auto query = connection.Prepare(
      "SELECT CT1_ID, CT2_ID, CT3_ID, CT3_Name, CT3_Code FROM T02_Category2 ORDER BY rowid");
  std::vector<Row> rows;
  while (query.Step())
    rows.emplace_back(query.ColumnInt(0), query.ColumnInt(1), query.ColumnInt(2),
                      query.ColumnText(3), query.ColumnText(4));
  return rows;
}

TEST(DirectoryCodeTest, TakesTheLastPieceOfTheAddressWithoutItsFirstD) {
  struct Case {
    const char* line;  // UTF-8
    const char* code;  // code page 932, ASCII here
  };
  // Only the first d or D is removed, wherever it sits, so "12d3d" gives "123d". When nothing
  // follows the last slash, the piece before it is taken ("list"). A line without a colon, without
  // a quote, or with nothing but slashes gives an empty code, as does a byte that is not valid
  // UTF-8 anywhere in the line.
  const Case cases[] = {
      {"<a href=\"https://h/dir/list/d2078297514\">名</a>", "2078297514"},
      {"  <li><a href=\"https://h/dir/list/D55\">名</a></li>  ", "55"},
      {"<a href=\"https://h/dir/list/dd12\">x</a>", "d12"},
      {"<a href=\"https://h/dir/list/12d3d\">x</a>", "123d"},
      {"<a href=\"https://h/dir/list/\">x</a>", "list"},
      {"<a href=\"https://h/dir/list/77\">x</a>", "77"},
      {"<a href=\"/dir/list/d12\">no colon</a>", ""},
      {"<li>/dir/list/ 説明: no quote</li>", ""},
      {"<a href=\"https:///\">only slashes</a>", ""},
      {"<a href=\"https://h/dir/list/d9\">\xff</a>", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DirectoryCode(c.line), c.code) << c.line;
}

// The d is looked for in code page 932 bytes, so the search has to step over whole double-byte
// characters.
TEST(DirectoryCodeTest, KeepsADThatIsTheSecondByteOfACharacter) {
  // "Д" is 84 44 in code page 932, and 44 is "D": that byte is no "d" of its own.
  EXPECT_EQ(DirectoryCode("<a href=\"x:/Дd1\">"), Cp932("Д1"));
}

TEST(CategoryDirectoryTest, AddressAndFile) {
  SiteConfig site;
  site.mainHost = "example.test:8443";
  // The host, port included, goes into the address unchanged.
  EXPECT_EQ(CategoryDirectoryUrl(site), "https://example.test:8443/dir/dir_list.php");
  // In db/, beside the run's download file but never the same file.
  EXPECT_EQ(CategoryDirectoryFile("/opt/g"), std::filesystem::path("/opt/g/db/dir_list.dat"));
}

// Each test points the site at the test server and its CA file and sets no pause between directory
// pages. It then seeds the table with one old row, which oldRows_ repeats for comparison.
class CategoryImportTest : public ::testing::Test {
 protected:
  CategoryImportTest() {
    site_.mainHost = server_.host();
    site_.caFile = server_.caFile().string();
    site_.directoryPagePauseMs = 0;
    site_.home = home_.dir.path();
    home_.database->ReplaceSubCategories({{5, 1, 0, "古い分類", "42"}});
  }

  // afterEachLine is called once per line of the page; the first test counts these calls.
  CategoryImportResult Import(const std::function<void()>& afterEachLine = {}) {
    return ImportCategories(*home_.database, site_, CategoryDirectoryFile(site_.home),
                            afterEachLine);
  }

  // Must stay equal to the row seeded in the constructor.
  const std::vector<Row> oldRows_{{5, 1, 0, "古い分類", "42"}};
  TestHttpsServer server_;
  test::TestHome home_;
  SiteConfig site_;
};

TEST_F(CategoryImportTest, ReplacesTheTableWithTheCategoriesOfTheDirectoryPage) {
  server_.SetRoutes({{.target = "/dir/dir_list.php", .file = DirectoryFixture()}});
  std::size_t linesSeen = 0;
  // The callback counts lines so they can be checked against the fixture's line count.
  const CategoryImportResult result = Import([&] { ++linesSeen; });

  const std::vector<Row> expected = {
      {1, 1, 0, "芸能人", "2078297514"},
      {1, 1, 1, "俳優、女優(120)", "2078297515"},
      {1, 1, 2, "お笑い芸人", "2078297516"},  // "D" removed like "d"
      {1, 1, 3, "ダブルd", "d2078297518"},    // only the first "d" goes
      {1, 2, 0, "音楽", "2078297520"},
      {1, 2, 1, "邦楽", "2078297521"},
      // The middle category without a code restarts the numbering under CT2_ID 2.
      {1, 2, 1, "楽器", "2078297531"},
      {1, 3, 0, "映画", "2078297550"},
      {1, 3, 1, "洋画", "2078297551"},
      // A new heading restarts both counters.
      {2, 1, 0, "料理、レシピ", "2078675272"},
      {2, 1, 1, "お菓子", "2078675273"},
      {2, 2, 0, "Mom's キッチン", "2078675280"},
  };
  EXPECT_EQ(StoredRows(home_.databasePath), expected);
  // Every parsed row that was kept reaches the table.
  EXPECT_EQ(result.rowsInserted, expected.size());
  // One row before the first heading and two under the unknown heading.
  EXPECT_EQ(result.rowsSkipped, 3u);
  EXPECT_EQ(result.unknownHeadings, std::vector<std::string>{"存在しない大分類"});

  EXPECT_EQ(linesSeen, LoadLines(DirectoryFixture()).size());
  // The downloaded page is kept byte-for-byte at CategoryDirectoryFile.
  EXPECT_EQ(test::ReadFileBytes(CategoryDirectoryFile(site_.home)),
            test::ReadFileBytes(DirectoryFixture()));
  // The whole directory comes from a single GET request.
  const auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].requestLine, "GET /dir/dir_list.php HTTP/1.1");
}

TEST_F(CategoryImportTest, AFailedFetchKeepsTheOldRows) {
  // Nothing listens on this port, so the fetch fails before the table is touched.
  site_.mainHost = "127.0.0.1:" + std::to_string(test::ClosedLocalPort());
  EXPECT_THROW(Import(), CategoryImportError);
  EXPECT_EQ(StoredRows(home_.databasePath), oldRows_);
}

TEST_F(CategoryImportTest, AStoppedFetchKeepsTheOldRows) {
  server_.SetRoutes({{.target = "/dir/dir_list.php", .file = DirectoryFixture()}});
  // The stop flag is already set, so the fetch gives up at once and throws.
  const std::atomic<bool> stop{true};
  EXPECT_THROW(FetchCategoryDirectory(site_, CategoryDirectoryFile(site_.home), &stop),
               CategoryImportError);
  EXPECT_EQ(StoredRows(home_.databasePath), oldRows_);
}

TEST_F(CategoryImportTest, APageWithoutStorableCategoriesKeepsTheOldRows) {
  const std::string onlyUnknown =
      "<h3>存在しない大分類</h3>\n<li>\n<a href=\"https://h/dir/list/d1\">x</a>\n";
  // A 404 response and a page whose only heading is unknown must both be refused.
  for (const TestHttpsServer::Route& route :
       {TestHttpsServer::Route{.target = "/dir/dir_list.php", .status = 404, .body = "not found"},
        TestHttpsServer::Route{.target = "/dir/dir_list.php", .body = onlyUnknown}}) {
    server_.SetRoutes({route});
    try {
      Import();
      // Reports the missing throw but still goes on to check the table.
      ADD_FAILURE() << "no CategoryImportError for " << route.body;
    } catch (const CategoryImportError& error) {
      // The error message tells the user that the old categories were left unchanged.
      EXPECT_NE(std::string(error.what()).find("left unchanged"), std::string::npos);
    }
    EXPECT_EQ(StoredRows(home_.databasePath), oldRows_);
  }
}

}  // namespace
}  // namespace gleanory
