/*
 * Checks how search conditions become the query string and address of a site search. The keyword
 * arrives as code page 932 bytes and is trimmed, converted to UTF-8 and percent-encoded. Match
 * mode, sort choice and time range each map to a fixed parameter, and a fixed tail follows. The
 * category part and the host are added afterwards by separate calls.
 */
#include "harvest/SearchQuery.h"

#include <gtest/gtest.h>

#include <string>

#include "KeywordCases.h"
#include "harvest/RunInput.h"
#include "site/CodePage.h"

namespace gleanory {
namespace {

using namespace std::chrono;

// Every query ends with these fixed parameters, placed after the dflg value.
const std::string kTail = "&noct=0&search=all&flg=3";

// Only the keyword is set, so the expected strings show the defaults: vaop=a, sort=0 and an empty
// dflg.
SearchConditions Conditions(std::string keyword) {
  SearchConditions conditions;
  conditions.Keyword = std::move(keyword);
  return conditions;
}

TEST(SearchQueryTest, TwoKanjiWithAndSecondSortNoTimeRange) {
  // The code page 932 bytes come out as UTF-8 percent escapes, and the blank between the two words
  // becomes "+".
  SearchConditions conditions = Conditions("\x94\x4C \x8C\xA2");  // 猫 犬
  conditions.MatchAll = true;
  // Sort choice 1 gives sort=20, and time range 1 leaves dflg empty.
  conditions.SortChoice = 1;
  conditions.TimeRange = 1;
  EXPECT_EQ(BuildSearchQuery(conditions),
            "p=%E7%8C%AB+%E7%8A%AC&vaop=a&sort=20&dflg=&noct=0&search=all&flg=3");
}

TEST(SearchQueryTest, KeywordIsTrimmedAndOrIsChosen) {
  // Tabs, blanks, CR and LF are trimmed from both ends of the keyword.
  SearchConditions conditions = Conditions("\t  word  \r\n");
  conditions.MatchAll = false;
  EXPECT_EQ(BuildSearchQuery(conditions), "p=word&vaop=o&sort=0&dflg=" + kTail);
}

TEST(SearchQueryTest, SortValues) {
  struct Case {
    int choice;
    std::string value;
  };
  // Each choice indexes a fixed table of sort values; -1 and 11 both fall outside it and give "0".
  const Case cases[] = {
      {-1, "0"}, {0, "0"}, {1, "20"}, {2, "21"}, {3, "16"}, {4, "17"}, {5, "4"},
      {6, "5"},  {7, "6"}, {8, "7"},  {9, "8"},  {10, "9"}, {11, "0"}};  // past the list: the first
                                                                         // entry, never a read
                                                                         // beyond it
  for (const Case& c : cases) {
    SearchConditions conditions = Conditions("a");
    conditions.SortChoice = c.choice;
    EXPECT_EQ(BuildSearchQuery(conditions), "p=a&vaop=a&sort=" + c.value + "&dflg=" + kTail)
        << c.choice;
  }
}

TEST(SearchQueryTest, TimeRanges) {
  struct Case {
    int range;
    std::string part;
  };
  // Ranges 2 to 4 give dflg one less than the range, and range 0 acts like range 1. Range 5 adds
  // the begin and end dates with month and day padded to two digits, so May 9 becomes 05 and 09.
  const Case cases[] = {
      {1, "&dflg="},
      {2, "&dflg=1"},
      {3, "&dflg=2"},
      {4, "&dflg=3"},
      {5, "&dflg=4&dfrom_y=2004&dfrom_m=01&dfrom_d=01&dto_y=2024&dto_m=05&dto_d=09"},
      {0, "&dflg="},
  };
  for (const Case& c : cases) {
    SearchConditions conditions = Conditions("a");
    conditions.TimeRange = c.range;
    conditions.BeginDate = 2004y / January / 1;
    conditions.EndDate = 2024y / May / 9;
    EXPECT_EQ(BuildSearchQuery(conditions), "p=a&vaop=a&sort=0" + c.part + kTail) << c.range;
  }
}

TEST(SearchQueryTest, EncodeForQuery) {
  struct Case {
    std::string utf8, expected;
  };
  // Letters, digits and the listed marks pass unchanged, and a space becomes "+". Any other byte
  // becomes %XX in upper-case hex, NUL and DEL included.
  const Case cases[] = {
      {"AZaz09", "AZaz09"},
      {"!$'()*-.@_", "!$'()*-.@_"},
      {"a b", "a+b"},
      {"&~%", "%26%7E%25"},
      {"+=/?#\"", "%2B%3D%2F%3F%23%22"},
      {"猫", "%E7%8C%AB"},
      {std::string("\x00\x7F", 2), "%00%7F"},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeForQuery(c.utf8), c.expected) << c.utf8;
}

// A keyword reaches the address as typed; one that code page 932 holds gives
// the address of the plain code page 932 conversion, byte for byte.
TEST(SearchQueryTest, KeywordsReachTheAddressAsTyped) {
  // Only the part before "&vaop=" is compared with the expected query. The full query equals the
  // one built from the plain conversion exactly when code page 932 can hold the keyword.
  for (const test::KeywordCase& c : test::kKeywordCases) {
    const std::string query =
        BuildSearchQuery(Conditions(NormalizeKeyword(UTF8ToCarriedAnsi(c.typed))));
    const std::string keywordPart = query.substr(0, query.find("&vaop="));
    EXPECT_EQ(keywordPart, std::string("p=") + c.query) << c.typed;
    const std::string plain = BuildSearchQuery(Conditions(NormalizeKeyword(UTF8ToAnsi(c.typed))));
    EXPECT_EQ(query == plain, c.heldByCodePage932) << c.typed;
  }
}

TEST(SearchQueryTest, CategoryPartAndAddress) {
  // The category code is trimmed, and an empty code or "-1" leaves dnum empty.
  EXPECT_EQ(CategoryQueryPart("2078297513"), "&dnum=2078297513");
  EXPECT_EQ(CategoryQueryPart(" 2078297513 \t"), "&dnum=2078297513");
  EXPECT_EQ(CategoryQueryPart(""), "&dnum=");
  EXPECT_EQ(CategoryQueryPart("-1"), "&dnum=");
  const std::string query = BuildSearchQuery(Conditions("a")) + CategoryQueryPart("123 ");
  // The host and "/search?" are put in front of the query unchanged.
  EXPECT_EQ(SearchAddress("127.0.0.1:8443", query),
            "https://127.0.0.1:8443/search?p=a&vaop=a&sort=0&dflg=" + kTail + "&dnum=123");
}

}  // namespace
}  // namespace gleanory
